#include "PngChunks.h"

#include <algorithm>
#include <cstring>

namespace velmora {

namespace {

constexpr std::size_t kBufferBytes = 256 * 1024;
// Length, type and checksum around a chunk's data.
constexpr std::uint64_t kChunkFrame = 12;
// No chunk is longer; a longer one goes to the decoder, which refuses it.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;

std::uint32_t U32BigEndian(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// Bit 5 of a chunk type's first letter (lower case) marks a chunk a decoder may skip.
bool IsAncillary(const std::uint8_t* type)
{
    return (type[0] & 0x20) != 0;
}

} // namespace

CriticalChunks::CriticalChunks(BinaryFile& file) : file_(file), buffer_(kBufferBytes) {}

bool CriticalChunks::Copy(std::uint8_t* dest, std::size_t n)
{
    while (n > 0) {
        if (at_ < bufferStart_ || at_ >= bufferStart_ + bufferFill_) {
            bufferStart_ = at_;
            bufferFill_ = file_.ReadAt(at_, buffer_.data(), buffer_.size());
            if (bufferFill_ == 0)
                return false;
        }
        const std::size_t offset = std::size_t(at_ - bufferStart_);
        const std::size_t part = std::min(n, bufferFill_ - offset);
        std::memcpy(dest, buffer_.data() + offset, part);
        dest += part;
        n -= part;
        at_ += part;
    }
    return true;
}

void CriticalChunks::SkipAncillaryChunks()
{
    std::uint8_t head[8]; // length and type
    for (;;) {
        const std::uint64_t start = at_;
        if (!Copy(head, sizeof head)) {
            // A cut header: the decoder is shown what there is and finds the file short.
            at_ = start;
            chunkEnd_ = file_.size();
            return;
        }
        at_ = start;
        const std::uint32_t length = U32BigEndian(head);
        chunkEnd_ = start + kChunkFrame + length;
        if (!IsAncillary(head + 4) || length > kMaxChunkLength)
            return;
        at_ = chunkEnd_;
    }
}

bool CriticalChunks::Read(std::uint8_t* dest, std::size_t n)
{
    while (n > 0) {
        if (at_ == chunkEnd_)
            SkipAncillaryChunks();
        const std::size_t part = std::size_t(std::min<std::uint64_t>(n, chunkEnd_ - at_));
        if (part == 0 || !Copy(dest, part))
            return false;
        dest += part;
        n -= part;
    }
    return true;
}

} // namespace velmora
