#pragma once

#include "BinaryFile.h"
#include "model/Image.h"
#include "model/Stretch.h"
#include "model/Workspace.h"

#include <array>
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

    // The grey 257 x 257 image of the stretch of a grid `columns` samples wide, `sampleBytes`
    // each, where level(sample) is the level of the sample at those bytes. Each picked row is
    // read once; when the file ends before one, what `cut()` returns is thrown.
    template <class LevelOf, class Cut>
    Image StretchedLevels(int columns, std::size_t sampleBytes, LevelOf level, Cut cut)
    {
        std::array<std::size_t, kMapSize> offsets{};
        for (int x = 0; x < kMapSize; ++x)
            offsets[std::size_t(x)] = std::size_t(StretchSource(x, columns, kMapSize)) * sampleBytes;
        Image image(kMapSize, kMapSize);
        const std::uint8_t* row = nullptr;
        int loadedRow = -1;
        for (int y = 0; y < kMapSize; ++y) {
            const int sy = StretchSource(y, rows_, kMapSize);
            if (sy != loadedRow) {
                row = Read(sy);
                if (!row)
                    throw cut();
                loadedRow = sy;
            }
            // A row of plain pointer steps: writing through an image accessor per pixel made
            // the compiler reload the image's address after every byte written.
            std::uint8_t* out = image.scanLine(y);
            for (const std::size_t offset : offsets) {
                out[kBlueByte] = out[kGreenByte] = out[kRedByte] = level(row + offset);
                out += Image::kBytesPerPixel;
            }
        }
        return image;
    }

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
