/*
 * Reads rows of fixed-size samples: row y starts at dataOffset_ + y * rowBytes, and decode_ turns
 * its bytes into doubles for the sink. The sides and sampleBytes_ must be set before Read;
 * TakeSquareSide derives them from the file's size alone.
 */
#include "BinaryGrid.h"

#include "ElevationMap.h"
#include "model/Error.h"

#include <algorithm>

#include <cmath>

namespace velmora {

BinaryGrid::BinaryGrid(std::shared_ptr<BinaryFile> file, DecodeRow decode, std::string what)
    : kept_(std::move(file)), file_(*kept_), decode_(decode), what_(std::move(what))
{
}

void BinaryGrid::Read(std::span<const int> rows, const RowSink& take)
{
    const std::size_t rowBytes = std::size_t(facts_.columns) * sampleBytes_;
    // A few rows of many (the map's) are scattered reads: the kernel is told of them all at once,
    // so a cold disk fetches them together and reads nothing ahead of each.
    const bool scattered = rows.size() * 4 < std::size_t(facts_.rows);
    if (scattered) {
        file_.ReadsScattered();
        for (const int y : rows)
            file_.WillNeed(dataOffset_ + std::uint64_t(y) * rowBytes, rowBytes);
    }
    // Both buffers are reused, so the next row overwrites samples.
    std::vector<std::uint8_t> bytes(rowBytes);
    std::vector<double> samples(std::size_t(facts_.columns));
    for (const int y : rows) {
        if (file_.ReadAt(dataOffset_ + std::uint64_t(y) * rowBytes, bytes.data(), rowBytes) != rowBytes)
            throw Error(what_ + " could not be read");
        decode_(bytes.data(), samples.data(), facts_.columns);
        take(y, samples);
    }
}

void BinaryGrid::TakeSquareSide(std::size_t sampleBytes, std::uint64_t minSide, const std::string& samples)
{
    sampleBytes_ = sampleBytes;
    const std::uint64_t n = SquareSideOf(file_.size(), sampleBytes);
    // SquareSideOf gives 0 for no square, which the lower bound of 1 refuses even when minSide is
    // 0.
    if (n < std::max<std::uint64_t>(minSide, 1))
        throw Error(what_ + " is not a square grid of " + samples + ": " + std::to_string(file_.size()) + " bytes");
    // Capped before the cast so that a huge side cannot overflow int.
    const int side = int(std::min<std::uint64_t>(n, 1u << 30));
    CheckGridSides(what_, side, side);
    facts_.columns = facts_.rows = side;
}

std::uint64_t SquareSideOf(std::uint64_t bytes, std::uint64_t sampleBytes)
{
    if (bytes == 0 || bytes % sampleBytes != 0)
        return 0;
    const std::uint64_t samples = bytes / sampleBytes;
    // The root of a rounded double may be off by a little, so the loops correct it in whole
    // numbers. 1000 bytes of 4-byte samples make 250; n becomes 15, and 225 is not 250, so the
    // result is 0.
    auto n = std::uint64_t(std::sqrt(double(samples)));
    while (n * n > samples)
        --n;
    while ((n + 1) * (n + 1) <= samples)
        ++n;
    return n * n == samples ? n : 0;
}

} // namespace velmora
