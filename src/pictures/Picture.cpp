#include "Picture.h"

#include <QIODevice>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace velmora {

namespace {

// Qt's decoder sees the file through this device, so the file is opened once, by name as
// bytes. The device leaves some ranges of the file out and can go on past its end with zeros.
class FileDevice final : public QIODevice {
public:
    FileDevice(BinaryFile& file, std::uint64_t zeroTail, const std::vector<LeftOut>& leftOut)
        : file_(file), leftOut_(leftOut), size_(file.size() + zeroTail)
    {
        for (const LeftOut& range : leftOut_)
            size_ -= range.length;
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return qint64(size_); }
    bool seek(qint64 pos) override
    {
        if (!QIODevice::seek(pos))
            return false;
        pos_ = std::uint64_t(pos);
        return true;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (pos_ >= size_ || maxSize <= 0)
            return 0;
        const std::size_t n = std::size_t(std::min<std::uint64_t>(std::uint64_t(maxSize), size_ - pos_));
        std::size_t done = 0;
        while (done < n) {
            // The file offset of device position pos_ + done, and how far it runs before a left-out range.
            std::uint64_t at = pos_ + done;
            std::uint64_t span = n - done;
            for (const LeftOut& range : leftOut_) {
                if (at < range.offset) {
                    span = std::min(span, range.offset - at);
                    break;
                }
                at += range.length;
            }
            const std::size_t got = file_.ReadAt(at, data + done, std::size_t(span));
            done += got;
            if (got < span) {
                if (at + got >= file_.size()) { // the file has ended: the tail reads as zeros
                    std::memset(data + done, 0, n - done);
                    done = n;
                }
                break;
            }
        }
        pos_ += done;
        return qint64(done);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    BinaryFile& file_;
    const std::vector<LeftOut>& leftOut_;
    std::uint64_t size_;
    std::uint64_t pos_ = 0;
};

} // namespace

// The colour of a decoded pixel as a 32-bit pixel (blue in the lowest byte). An index past
// the palette reads as black, as Qt's own conversion to 32 bits gives it.
std::uint32_t PictureColor32(const QImage& image, int x, int y)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8: {
        const int index = image.pixelIndex(x, y);
        return index < image.colorCount() ? image.color(index) : qRgb(0, 0, 0);
    }
    default:
        return image.pixel(x, y);
    }
}

Error PictureNotValid(const PictureKind& kind)
{
    return Error(std::string(kind.name) + " image is not valid");
}

Error PictureTooLarge(const PictureKind& kind, const std::string& path, std::uint64_t width,
                      std::uint64_t height)
{
    return Error(std::string(kind.name) + " image " + path + " is too large (" + std::to_string(width) + " x "
                 + std::to_string(height) + ")");
}

void CheckPictureSides(const PictureKind& kind, const BinaryFile& file, std::uint64_t width,
                       std::uint64_t height)
{
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        throw PictureTooLarge(kind, file.path(), width, height);
}

QImage DecodePicture(const PictureKind& kind, BinaryFile& file, std::uint64_t zeroTail,
                     const std::vector<LeftOut>& leftOut)
{
    FileDevice device(file, zeroTail, leftOut);
    QImageReader reader(&device, kind.qtFormat);
    QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    // A top-down bitmap announces a negative height.
    size.setHeight(std::abs(size.height()));
    if (size.isEmpty() || format == QImage::Format_Invalid)
        throw PictureNotValid(kind);
    CheckPictureSides(kind, file, std::uint64_t(size.width()), std::uint64_t(size.height()));

    // Qt's handlers decode into an image of the announced size and format as they find it, so
    // only this allocation counts: the decoded picture is the reader's one big buffer.
    QImage image(size, format);
    if (image.isNull())
        throw PictureNotValid(kind);
    image.fill(0u);
    if (!reader.read(&image) || image.size() != size || image.format() != format)
        throw PictureNotValid(kind);
    return image;
}

} // namespace velmora
