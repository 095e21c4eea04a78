/*
 * Turns picture rows into byte offsets and reads them into one reused buffer, trying the page
 * cache first. The first row not wholly cached sets off a single announcement of the picked rows
 * from there on; after that, rows go straight to ReadAt. Read returns a pointer into the shared
 * buffer, so the next call overwrites it.
 */
#include "PickedRows.h"


#include <algorithm>

namespace velmora {

PickedRows::PickedRows(BinaryFile& file, std::uint64_t dataOffset, std::size_t rowBytes, int rows,
                       bool bottomFirst)
    : file_(file), dataOffset_(dataOffset), rowBytes_(rowBytes), rows_(rows), bottomFirst_(bottomFirst),
      row_(rowBytes)
{
}

std::uint64_t PickedRows::OffsetOf(int y) const
{
    // With 100 rows stored bottom first, picture row 0 is file row 99.
    const int fileRow = bottomFirst_ ? rows_ - 1 - y : y;
    return dataOffset_ + std::uint64_t(fileRow) * rowBytes_;
}

// Rows next to each other in the file form one range.
void PickedRows::AnnounceFrom(int y)
{
    std::uint64_t low = 0, high = 0; // the pending range, as byte offsets of its first and last row
    bool pending = false;
    auto announce = [&] { file_.WillNeed(low, high - low + rowBytes_); };
    for (int t = 0; t < kMapSize; ++t) {
        const int sy = StretchSource(t, rows_, kMapSize);
        if (sy < y)
            continue;
        const std::uint64_t offset = OffsetOf(sy);
        // Tested on both sides because bottom-first files yield falling offsets; a row picked
        // twice is absorbed as well.
        if (pending && offset + rowBytes_ >= low && offset <= high + rowBytes_) {
            low = std::min(low, offset);
            high = std::max(high, offset);
            continue;
        }
        if (pending)
            announce();
        low = high = offset;
        pending = true;
    }
    if (pending)
        announce();
}

const std::uint8_t* PickedRows::Read(int y)
{
    file_.CheckCancelled(); // a warm row never reaches ReadAt
    const std::uint64_t offset = OffsetOf(y);
    const std::size_t cached = announced_ ? 0 : file_.ReadCachedAt(offset, row_.data(), rowBytes_);
    if (cached < rowBytes_) {
        if (!announced_) {
            AnnounceFrom(y);
            announced_ = true;
        }
        // Only the bytes after the cached part are fetched.
        if (file_.ReadAt(offset + cached, row_.data() + cached, rowBytes_ - cached) != rowBytes_ - cached)
            return nullptr;
    }
    return row_.data();
}

} // namespace velmora
