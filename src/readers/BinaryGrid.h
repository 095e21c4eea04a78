#pragma once

#include "BinaryFile.h"
#include "ElevationGrid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

// A grid stored as fixed-size binary samples, row after row from dataOffset, top row first:
// .hgt tiles, 32-bit float raw files and binary PGM. Each row is read with one pread.
class BinaryGrid : public GridReader {
public:
    // Turns one row's bytes into its samples (facts().columns of them).
    using DecodeRow = void (*)(const std::uint8_t* bytes, double* samples, int columns);

    // Opens the file (Error "Cannot open file <path>" when it cannot). The format's constructor
    // checks the size and sets the facts, the data offset and the sample size; what errors call
    // the file is `what` ("SRTM tile <path>").
    BinaryGrid(std::shared_ptr<BinaryFile> file, DecodeRow decode, std::string what);

    void Read(std::span<const int> rows, const RowSink& take) override;
    void CancelWith(const FieldProgress* cancel) override { file_.CancelWith(cancel); }

protected:
    // A grid of n x n samples of sampleBytes each and no header, n from the file size: sets the
    // sides, or throws Error when the size is not sampleBytes n² bytes for some n >= minSide (or n does
    // not fit XPts). `samples` names them in that message ("16-bit samples").
    void TakeSquareSide(std::size_t sampleBytes, std::uint64_t minSide, const std::string& samples);

private:
    std::shared_ptr<BinaryFile> kept_;

protected:
    BinaryFile& file_;
    std::uint64_t dataOffset_ = 0;
    std::size_t sampleBytes_ = 1;

private:
    DecodeRow decode_;
    std::string what_;
};

// The side n of a file of `bytes` bytes that holds n x n samples of sampleBytes each, or 0
// when the size is not of that form.
std::uint64_t SquareSideOf(std::uint64_t bytes, std::uint64_t sampleBytes);

} // namespace velmora
