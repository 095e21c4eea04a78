// Writes the starting inputs of `make fuzz`, one folder per target: the Terragen, bitmap and PNG
// files of the shared fixtures (PngSuite for PNG) and their SRTM tiles, ASCII grids and GeoTIFFs
// (tiles over 3 MB aside) as they are, and generated raw, 16-bit raw, PNG, 32-bit float raw, PGM,
// small tile, grid and TIFF height maps. The open command's inputs are the same files behind a name.
// Usage: velmora-fuzz-seeds FIXTURES-DIR OUT-DIR
#include "support/TiffFiles.h"

#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<char>;

// Makes the parent folders on demand, so callers need no set-up. An existing file is truncated, so
// a later seed of the same name replaces the earlier one. The temporary stream closes at the end
// of the statement, leaving the file complete for a read straight after.
void Write(const fs::path& path, const Bytes& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The open command's input: a length byte, the file name, the contents.
void WriteOpen(const fs::path& out, const std::string& name, const Bytes& bytes)
{
    // Braces make a one-element vector here, not one of that size. The open target takes this byte
    // modulo 64, so a name comes back whole up to 63 bytes: "ramp.raw" gives 8, the name in bytes
    // 1 to 8 and the contents from byte 9.
    Bytes input{char(name.size())};
    input.insert(input.end(), name.begin(), name.end());
    input.insert(input.end(), bytes.begin(), bytes.end());
    Write(out / "open" / name, input);
}

Bytes Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators pass whitespace and line ends through untouched, which binary files
    // need. A file that cannot be opened gives an empty vector.
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// n x n samples, each its own level pattern.
Bytes Raw(int n, int bytesPerSample)
{
    Bytes bytes;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            for (int b = 0; b < bytesPerSample; ++b)
                bytes.push_back(char((x * 7 + y * 3 + b * 101) & 0xFF));
    return bytes;
}

Bytes Png(QImage image)
{
    // One fixed name serves each call, because the file is read back and removed before the next
    // image is saved.
    const fs::path temp = fs::temp_directory_path() / "velmora-fuzz-seed.png";
    image.save(QString::fromStdString(temp.string()), "PNG");
    Bytes bytes = Read(temp);
    fs::remove(temp);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FIXTURES-DIR OUT-DIR\n", argv[0]);
        return 2;
    }
    const fs::path fixtures = argv[1];
    const fs::path out = argv[2];
    int written = 0;

    // Maps a fixture folder to the folder of its target; bmpsuite feeds "bitmap". The walk goes
    // into subfolders, but the output keeps just the file name, so equal names from different
    // subfolders end up as one seed.
    for (const auto& [folder, target] :
         {std::pair{"terragen", "terragen"}, std::pair{"bmpsuite", "bitmap"}, std::pair{"pngsuite", "png"}})
        for (const auto& entry : fs::recursive_directory_iterator(fixtures / folder)) {
            const std::string ext = entry.path().extension().string();
            // The comparison is case-sensitive, and it leaves out other files lying in the suites.
            if (!entry.is_regular_file() || (ext != ".ter" && ext != ".bmp" && ext != ".png"))
                continue;
            const Bytes bytes = Read(entry.path());
            Write(out / target / entry.path().filename(), bytes);
            WriteOpen(out, entry.path().filename().string(), bytes);
            written += 2;
        }

    const Bytes raw = Raw(257, 1);
    Write(out / "raw" / "ramp.raw", raw);
    WriteOpen(out, "ramp.raw", raw);
    // The same bytes under a different extension, for the open target alone: the raw target stores
    // its input under a fixed name, so there the seed's name makes no difference.
    WriteOpen(out, "MAP.DAT", raw);
    Bytes longer = raw;
    // One byte more than 257 x 257, so 66050 bytes in place of 66049.
    longer.push_back('\x7f');
    Write(out / "raw" / "longer.raw", longer);
    // Two raw seeds and two open seeds.
    written += 4;

    for (const int n : {1, 3, 17, 129}) {
        const Bytes samples = Raw(n, 2);
        const std::string name = "square" + std::to_string(n) + ".r16";
        Write(out / "raw16" / name, samples);
        WriteOpen(out, name, samples);
        written += 2;
    }

    QImage grey(17, 9, QImage::Format_Grayscale8);
    QImage grey16(5, 5, QImage::Format_Grayscale16);
    QImage colour(9, 17, QImage::Format_RGB32);
    QImage alpha(4, 4, QImage::Format_ARGB32);
    for (QImage* image : {&grey, &grey16, &colour, &alpha})
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                image->setPixel(x, y, qRgba(x * 13, y * 29, (x + y) * 7, 128 + x));
    // Made by conversion because setPixel on an indexed or mono image expects a colour table
    // index, not a colour.
    QImage indexed = colour.convertToFormat(QImage::Format_Indexed8);
    QImage mono = grey.convertToFormat(QImage::Format_Mono);
    const std::pair<const char*, const QImage*> pngs[] = {
        {"grey.png", &grey}, {"grey16.png", &grey16}, {"colour.png", &colour},
        {"alpha.png", &alpha}, {"indexed.png", &indexed}, {"mono.png", &mono}};
    for (const auto& [name, image] : pngs) {
        const Bytes bytes = Png(*image);
        Write(out / "png" / name, bytes);
        WriteOpen(out, name, bytes);
        written += 2;
    }

    // The real elevation files, named as their target reads them.
    for (const auto& [folder, target] : {std::pair{"dem/hgt", "hgt"}, std::pair{"dem/asc", "asc"}, std::pair{"dem/geotiff", "tiff"}})
        for (const auto& entry : fs::directory_iterator(fixtures / folder)) {
            const std::string ext = entry.path().extension().string();
            // The file type is tested first, so that file_size is not asked of a folder.
            if (!entry.is_regular_file() || entry.file_size() > 3000000
                || (ext != ".hgt" && ext != ".asc" && ext != ".tif" && ext != ".tiff"))
                continue;
            const Bytes bytes = Read(entry.path());
            Write(out / target / entry.path().filename(), bytes);
            WriteOpen(out, entry.path().filename().string(), bytes);
            written += 2;
        }

    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    // The two grids differ in header order, letter case, line ends, corner or centre origin, and
    // number style. bytes.pgm takes the first 17 * 9 = 153 of the 289 bytes Raw(17, 1) makes;
    // words.pgm has a maximum above 255, hence two bytes per sample.
    const std::pair<std::string, Bytes> generated[] = {
        {"N45E006.hgt", Raw(3, 2)},
        {"s12w077.hgt", Raw(17, 2)},
        {"small.asc", text("ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n1 2 -9999\n4.5 5e1 -6\n")},
        {"centre.asc", text("NROWS 2\r\nNCOLS 2\r\nDX 2.5\r\nXLLCENTER 1\r\nYLLCENTER -1\r\nDY 5\r\n1.5e2 -2.5E-1\r\n+3 .5\r\n")},
        {"square1.r32", Raw(1, 4)},
        {"square17.r32", Raw(17, 4)},
        {"bytes.pgm", [&] { Bytes b = text("P5\n# seed\n17 9\n255\n"); const Bytes s = Raw(17, 1); b.insert(b.end(), s.begin(), s.begin() + 17 * 9); return b; }()},
        {"words.pgm", [&] { Bytes b = text("P5 5 5 1000\n"); const Bytes s = Raw(5, 2); b.insert(b.end(), s.begin(), s.end()); return b; }()},
        {"plain.pgm", text("P2\n3 2\n15\n0 15 8\n1 2 3\n")},
    };
    // at() throws for an extension not listed, so a generated seed of a new kind needs its entry
    // here too.
    const std::map<std::string, std::string> targetOf = {{".hgt", "hgt"}, {".asc", "asc"}, {".r32", "r32"}, {".pgm", "pgm"}};
    for (const auto& [name, bytes] : generated) {
        Write(out / targetOf.at(fs::path(name).extension().string()) / name, bytes);
        WriteOpen(out, name, bytes);
        written += 2;
    }

    using velmora::test::TiffLayout;
    // Fields left out keep the defaults of TiffLayout. Sizes are chosen against the layout: 9 rows
    // in strips of 4 leave a last strip of one row, and 40 x 35 in 16 x 16 tiles needs 3 x 3 tiles
    // that overhang the image.
    const std::pair<const char*, TiffLayout> tiffs[] = {
        {"u8.tif", {.width = 17, .height = 9}},
        {"u16-big-endian.tif", {.width = 9, .height = 17, .bits = 16, .bigEndian = true}},
        {"i16-nodata.tif", {.width = 17, .height = 9, .bits = 16, .format = SAMPLEFORMAT_INT, .rowsPerStrip = 4, .noData = "-32768"}},
        {"f32-tiles-lzw.tif", {.width = 40, .height = 35, .bits = 32, .format = SAMPLEFORMAT_IEEEFP, .tileWidth = 16,
                               .tileHeight = 16, .compression = COMPRESSION_LZW, .predictor = PREDICTOR_FLOATINGPOINT}},
        {"i32-deflate.tif", {.width = 17, .height = 9, .bits = 32, .format = SAMPLEFORMAT_INT, .rowsPerStrip = 9,
                             .compression = COMPRESSION_ADOBE_DEFLATE, .predictor = PREDICTOR_HORIZONTAL}},
        {"rgb.tif", {.width = 4, .height = 4, .samples = 3, .photometric = PHOTOMETRIC_RGB}},
    };
    for (const auto& [name, layout] : tiffs) {
        const fs::path path = out / "tiff" / name;
        // WriteTiff writes to the path itself, bypassing Write, so the folder is made here.
        fs::create_directories(path.parent_path());
        // The modulo keeps samples within 0 to 249, which fits even 8 bits: x = 10, y = 3, s = 0
        // gives 403, so 153.
        velmora::test::WriteTiff(path.string(), layout,
                                 [](std::uint32_t x, std::uint32_t y, int s) { return double((x * 37 + y * 11 + std::uint32_t(s)) % 250); });
        WriteOpen(out, name, Read(path));
        written += 2;
    }

    // The number counts writes, so seeds that replaced one of the same name are included.
    std::printf("%d seeds in %s\n", written, out.c_str());
    return 0;
}
