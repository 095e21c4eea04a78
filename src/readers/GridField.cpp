#include "GridField.h"

#include "ElevationGrid.h"
#include "model/Error.h"

#include <bit>
#include <cstring>
#include <vector>

namespace velmora {

namespace {

// Samples are kept in this machine's order; the files store them little-endian.
void ToNativeOrder(std::uint8_t* bytes, std::size_t count, int bytesPerSample)
{
    if constexpr (std::endian::native == std::endian::big) {
        if (bytesPerSample == 2)
            for (std::size_t i = 0; i < count; ++i)
                std::swap(bytes[2 * i], bytes[2 * i + 1]);
    }
    (void)bytes, (void)count, (void)bytesPerSample;
}

// Every step-th of `count` samples of T from `in` into `out`. A copy per sample of a size known
// only at run time would be a call to memcpy for each of millions of samples.
template <class T>
void TakeEvery(const std::uint8_t* in, std::uint8_t* out, int count, int step)
{
    int x = 0;
    if (step == 2) {
        // Blocks of a fixed size, which the compiler turns into a few vector shuffles each.
        constexpr int kBlock = 8;
        for (; x + kBlock <= count; x += kBlock, in += 2 * kBlock * sizeof(T), out += kBlock * sizeof(T)) {
            T pairs[2 * kBlock], kept[kBlock];
            std::memcpy(pairs, in, sizeof pairs);
            for (int j = 0; j < kBlock; ++j)
                kept[j] = pairs[2 * j];
            std::memcpy(out, kept, sizeof kept);
        }
    }
    const std::size_t stride = std::size_t(step) * sizeof(T);
    for (; x < count; ++x, in += stride, out += sizeof(T))
        std::memcpy(out, in, sizeof(T));
}

void TakeEvery(const std::uint8_t* in, std::uint8_t* out, int count, int step, int bytesPerSample)
{
    switch (bytesPerSample) {
    case 1:
        return TakeEvery<std::uint8_t>(in, out, count, step);
    case 2:
        return TakeEvery<std::uint16_t>(in, out, count, step);
    case 4:
        return TakeEvery<std::uint32_t>(in, out, count, step);
    default:
        return TakeEvery<std::uint64_t>(in, out, count, step);
    }
}

} // namespace

HeightField ReadGridField(BinaryFile& file, std::uint64_t dataOffset, const FieldShape& shape, bool bottomFirst,
                          FieldProgress& progress, const std::string& truncated)
{
    HeightField field(shape);
    const int k = field.step();
    const int bytes = BytesPerSample(shape.type);
    const std::size_t fileRowBytes = std::size_t(shape.columns) * std::size_t(bytes);
    progress.total = std::uint64_t(field.height());
    std::vector<std::uint8_t> row(k == 1 ? 0 : fileRowBytes);
    file.ReadsSequential();
    // Kept rows in the order the file holds them, so a cold read runs forward.
    for (int i = 0; i < field.height(); ++i) {
        const int y = bottomFirst ? field.height() - 1 - i : i; // the field row
        const std::int64_t mapRow = std::int64_t(y) * k;
        const std::int64_t fileRow = bottomFirst ? shape.rows - 1 - mapRow : mapRow;
        const std::uint64_t offset = dataOffset + std::uint64_t(fileRow) * fileRowBytes;
        std::uint8_t* out = field.Row(y);
        if (k == 1) {
            if (file.ReadAt(offset, out, fileRowBytes) != fileRowBytes)
                throw Error(truncated);
        } else {
            if (file.ReadAt(offset, row.data(), fileRowBytes) != fileRowBytes)
                throw Error(truncated);
            TakeEvery(row.data(), out, field.width(), k, bytes);
        }
        ToNativeOrder(field.Row(y), std::size_t(field.width()), bytes);
        progress.Advance();
    }
    return field;
}

} // namespace velmora

namespace velmora {

HeightField GridReader::ReadField(FieldProgress& progress)
{
    HeightField field(FieldShape{facts_.columns, facts_.rows, facts_.fieldType});
    const int k = field.step();
    std::vector<int> rows(std::size_t(field.height()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = int(i) * k;
    progress.total = std::uint64_t(field.height());
    Read(rows, [&](int y, std::span<const double> samples) {
        field.SetRow(y / k, samples.data());
        progress.Advance();
    });
    return field;
}

} // namespace velmora
