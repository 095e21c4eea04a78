#include "Output.h"

#include "model/Error.h"

#include <QByteArray>
#include <QFile>

#include <fstream>

namespace velmora {

namespace {

Error CannotWrite(const std::string& path)
{
    return Error("Cannot write file " + path);
}

} // namespace

QImage ToRgbImage(const Image& image)
{
    QImage rgb(image.width(), image.height(), QImage::Format_RGB888);
    // Our bytes are blue, green, red, spare; RGB888 rows are red, green, blue. Copied byte by
    // byte so the result never depends on how a 32-bit format orders its channels.
    for (int y = 0; y < image.height(); ++y) {
        uchar* out = rgb.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* in = image.pixelBytes(x, y);
            out[3 * x + 0] = in[2];
            out[3 * x + 1] = in[1];
            out[3 * x + 2] = in[0];
        }
    }
    return rgb;
}

void WritePng(const Image& image, const std::string& path)
{
    if (!ToRgbImage(image).save(QFile::decodeName(QByteArray::fromStdString(path)), "PNG"))
        throw CannotWrite(path);
}

void WriteProfileCsv(std::ostream& out, const std::vector<ProfileRow>& rows)
{
    out << "index,x,y,level\n";
    for (const ProfileRow& row : rows)
        out << row.index << ',' << row.at.x << ',' << row.at.y << ',' << row.level << '\n';
}

void WriteProfileFile(const std::vector<ProfileRow>& rows, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    if (out)
        WriteProfileCsv(out, rows);
    out.close();
    if (!out)
        throw CannotWrite(path);
}

} // namespace velmora
