#pragma once

#include "BinaryFile.h"

#include <cstdint>
#include <vector>

namespace velmora {

// The rows of a grid stored row after row in a file, read one at a time as the stretch onto
// 257 x 257 picks them, into one row of memory. Rows come from the page cache while it holds
// them; at the first row it does not, every picked row still to come is announced to the
// kernel at once, so a warm read makes no extra calls and a cold one waits for the disk once.
// Switch the file's read-ahead off before its first read (BinaryFile::ReadsScattered), so that
// only the picked rows are fetched.
class PickedRows {
public:
    // rows rows of rowBytes bytes from dataOffset on; bottomFirst when the first row in the
    // file is the bottom row of the picture.
    PickedRows(BinaryFile& file, std::uint64_t dataOffset, std::size_t rowBytes, int rows, bool bottomFirst);

    // The bytes of picture row y (0 the top), or nullptr when the file ends before its end.
    const std::uint8_t* Read(int y);

private:
    std::uint64_t OffsetOf(int y) const;
    void AnnounceFrom(int y);

    BinaryFile& file_;
    std::uint64_t dataOffset_;
    std::size_t rowBytes_;
    int rows_;
    bool bottomFirst_;
    bool announced_ = false;
    std::vector<std::uint8_t> row_;
};

} // namespace velmora
