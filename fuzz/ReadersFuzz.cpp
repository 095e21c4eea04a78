// Feeds arbitrary bytes to the reader a file name selects and checks the promise every reader
// makes: it either succeeds or throws Error, and a refused file leaves the workspace as it was.
#include "model/Error.h"
#include "readers/MapFormat.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool SameWorkspace(const velmora::Workspace& a, const velmora::Workspace& b)
{
    return a.Header == b.Header && a.bmpHeight == b.bmpHeight;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kExtensions[] = {".ter", ".bmp", ".raw"};
    const std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("velmora-fuzz-" + std::to_string(getpid()) + kExtensions[data[0] % 3]);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));

    velmora::Workspace ws;
    velmora::SetGrey(ws.bmpHeight, 7, 7, 99); // something a refusal must keep
    const velmora::Workspace before = ws;
    try {
        velmora::LoadMapFile(ws, path.string());
    } catch (const velmora::Error&) {
        if (!SameWorkspace(ws, before))
            std::abort();
    }
    std::filesystem::remove(path);
    return 0;
}
