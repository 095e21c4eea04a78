// One reader on arbitrary bytes, always under the extension that selects it. The reader either
// fills the height image (and, for some formats, the header) and nothing else, or throws Error
// and leaves the workspace exactly as it was. Anything else (a crash, a sanitizer finding,
// another exception, a hang) is a fault. VELMORA_FUZZ_READER names the reader at build time.
#include "FuzzInput.h"
#include "model/Error.h"
#include "pictures/Bitmap.h"
#include "readers/MapFormat.h"
#include "readers/Png.h"
#include "readers/Raw.h"
#include "readers/Raw16.h"
#include "readers/Terragen.h"

#include <memory>
#include <string_view>
#include <vector>

namespace {

struct Reader {
    std::string_view name;
    const char* file;
    void (*load)(velmora::Workspace&, const std::string&);
};

// The elevation formats have no reader function of their own: the extension selects them.
void LoadByName(velmora::Workspace& ws, const std::string& path)
{
    velmora::LoadMapFile(ws, path);
}

constexpr Reader kReaders[] = {
    {"terragen", "input.ter", velmora::LoadTerrainFile}, {"bitmap", "input.bmp", velmora::LoadBitmapFile},
    // Chunk checksums off, so that mutations reach the decoder instead of the first checksum.
    {"raw", "input.raw", velmora::LoadRawFile},
    {"png", "input.png", [](velmora::Workspace& ws, const std::string& path) {
         velmora::LoadPngFile(ws, path, velmora::PngChecksums::Ignore);
     }},
    {"raw16", "input.r16", velmora::LoadRaw16File},
    {"hgt", "N45E006.hgt", LoadByName},
    {"asc", "input.asc", LoadByName},
    {"tiff", "input.tif", LoadByName},
    {"r32", "input.r32", LoadByName},
    {"pgm", "input.pgm", LoadByName},
};

// Every row of a grid that opens, as a full read takes them, not only those the map picks; a
// file that turns out bad on the way may only throw Error. Grids of more than a few million
// samples are left to the map's read, so no single input runs for long.
void ReadEveryRow(const std::string& path)
{
    using namespace velmora;
    try {
        const std::unique_ptr<GridReader> grid = OpenGridFile(path);
        if (!grid || std::uint64_t(grid->facts().columns) * std::uint64_t(grid->facts().rows) > (4u << 20))
            return;
        std::vector<int> rows(std::size_t(grid->facts().rows));
        for (std::size_t y = 0; y < rows.size(); ++y)
            rows[y] = int(y);
        grid->Read(rows, [&](int, std::span<const double> samples) {
            if (samples.size() != std::size_t(grid->facts().columns))
                std::abort();
        });
    } catch (const Error&) {
    }
}

constexpr const Reader& Chosen()
{
    for (const Reader& reader : kReaders)
        if (reader.name == VELMORA_FUZZ_READER)
            return reader;
    throw "no reader of that name"; // a build error: this runs at compile time
}

constexpr const Reader& kReader = Chosen();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmora;
    const std::string path = fuzz::Scratch().Write(kReader.file, std::span(data, size));
    static const Workspace filled = test::FilledWorkspace();
    Workspace ws = filled;
    try {
        kReader.load(ws, path);
    } catch (const Error&) {
        if (!fuzz::SameWorkspace(ws, filled))
            std::abort(); // a refusal that changed the workspace
        return 0;
    }
    if (!fuzz::SameExceptHeights(ws, filled))
        std::abort(); // a reader that changed more than the heights and the header
    ReadEveryRow(path);
    return 0;
}
