// Writes the starting inputs of `make fuzz`, one folder per target: the Terragen, bitmap and PNG
// files of the shared fixtures (PngSuite for PNG) as they are, and generated raw, 16-bit raw and PNG height maps (none of
// those is among the fixtures). The open command's inputs are the same files behind a name.
// Usage: velmora-fuzz-seeds FIXTURES-DIR OUT-DIR
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<char>;

void Write(const fs::path& path, const Bytes& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// The open command's input: a length byte, the file name, the contents.
void WriteOpen(const fs::path& out, const std::string& name, const Bytes& bytes)
{
    Bytes input{char(name.size())};
    input.insert(input.end(), name.begin(), name.end());
    input.insert(input.end(), bytes.begin(), bytes.end());
    Write(out / "open" / name, input);
}

Bytes Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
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

    for (const auto& [folder, target] :
         {std::pair{"terragen", "terragen"}, std::pair{"bmpsuite", "bitmap"}, std::pair{"pngsuite", "png"}})
        for (const auto& entry : fs::recursive_directory_iterator(fixtures / folder)) {
            const std::string ext = entry.path().extension().string();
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
    WriteOpen(out, "MAP.DAT", raw);
    Bytes longer = raw;
    longer.push_back('\x7f');
    Write(out / "raw" / "longer.raw", longer);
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

    std::printf("%d seeds in %s\n", written, out.c_str());
    return 0;
}
