#pragma once

// What every fuzz target shares: a folder of its own for the input files, and the promise of the
// readers that a refused file leaves the workspace exactly as it was.

#include "model/Workspace.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace velmora::fuzz {

// A folder under the temporary directory for this process, removed when it ends.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a folder for the fuzz input");
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Writes the bytes as the file `name` in the folder and returns its path.
    std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) const
    {
        const std::string path = (path_ / name).string();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out.flush())
            std::abort(); // the harness itself failed: no verdict on the reader is possible
        return path;
    }

private:
    std::filesystem::path path_;
};

// One folder for all inputs of a run; libFuzzer calls the target from one thread.
inline const ScratchFolder& Scratch()
{
    static const ScratchFolder folder;
    return folder;
}

// A workspace that a previous file has filled, so a refusal has something to keep.
inline Workspace FilledWorkspace()
{
    Workspace ws;
    ws.Header = TTerrainHeader{256, 257, 257, 33, 13};
    for (int y = 0; y < kMapSize; ++y)
        for (int x = 0; x < kMapSize; ++x)
            SetGrey(ws.bmpHeight, x, y, std::uint8_t(x ^ y));
    ws.ptLineStart = Point{3, 250};
    ws.ReliefFactor = 0.5f;
    return ws;
}

// Everything but the height image and the header, which a reader never touches.
inline bool SameExceptHeights(const Workspace& a, const Workspace& b)
{
    return a.bmpRelief == b.bmpRelief && a.bmpDisplay == b.bmpDisplay && a.ptLineStart == b.ptLineStart
        && a.ptLineEnd == b.ptLineEnd && a.ptMarker == b.ptMarker && a.Samples == b.Samples
        && a.SampleCount == b.SampleCount && a.ReliefFactor == b.ReliefFactor && a.Dragging == b.Dragging
        && a.DragButton == b.DragButton && a.Marker == b.Marker;
}

inline bool SameWorkspace(const Workspace& a, const Workspace& b)
{
    return a.Header == b.Header && a.bmpHeight == b.bmpHeight && SameExceptHeights(a, b);
}

} // namespace velmora::fuzz
