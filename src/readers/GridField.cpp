#include "GridField.h"

#include "ElevationGrid.h"
#include "model/Error.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// The 8 even samples of 16 two-byte samples at `in` to `out`. Thinning by 2 is the common case
// (a terrain of 16385 samples a side), and SSE2, which every x86-64 has, does it over twice as fast
// as the general block: each pair keeps its low half, sign-extended so that the saturating pack
// passes it unchanged.
void EvenOfSixteen(const std::uint8_t* in, std::uint8_t* out)
{
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
    a = _mm_srai_epi32(_mm_slli_epi32(a, 16), 16);
    b = _mm_srai_epi32(_mm_slli_epi32(b, 16), 16);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(a, b));
}
#endif

// Every step-th of `count` samples of T from `in` into `out`, where `out` may lie inside the row
// being thinned: forward when it starts at or before `in`, from the last sample back when after.
// Either way a sample is read before anything is written over it. Blocks of a fixed size let the
// compiler use vector moves where a copy per sample of a run-time size would call memcpy.
template <class T>
void TakeEvery(const std::uint8_t* in, std::uint8_t* out, int count, int step)
{
    constexpr int kBlock = 8;
    const std::size_t stride = std::size_t(step) * sizeof(T);
    const auto block = [&](int x) {
#if defined(__SSE2__)
        if constexpr (sizeof(T) == 2) {
            if (step == 2)
                return EvenOfSixteen(in + std::size_t(x) * stride, out + std::size_t(x) * sizeof(T));
        }
#endif
        T samples[kBlock];
        if (step == 2) {
            T pairs[2 * kBlock];
            std::memcpy(pairs, in + std::size_t(x) * stride, sizeof pairs);
            for (int j = 0; j < kBlock; ++j)
                samples[j] = pairs[2 * j];
        } else {
            for (int j = 0; j < kBlock; ++j)
                std::memcpy(&samples[j], in + std::size_t(x + j) * stride, sizeof(T));
        }
        std::memcpy(out + std::size_t(x) * sizeof(T), samples, sizeof samples);
    };
    const auto one = [&](int x) { std::memmove(out + std::size_t(x) * sizeof(T), in + std::size_t(x) * stride, sizeof(T)); };
    // The last sample never goes in a block: a block of pairs reads the odd sample after its last
    // even one, which a row of an odd number of samples does not have.
    const int blocks = std::max(0, count - 1) / kBlock * kBlock;
    if (out <= in) {
        for (int x = 0; x < blocks; x += kBlock)
            block(x);
        for (int x = blocks; x < count; ++x)
            one(x);
    } else {
        for (int x = count - 1; x >= blocks; --x)
            one(x);
        for (int x = blocks - kBlock; x >= 0; x -= kBlock)
            block(x);
    }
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
    const std::size_t fieldRowBytes = field.rowBytes();
    std::vector<std::uint8_t> spare; // for the few rows the field's memory cannot take whole
    file.ReadsSequential();
    // Kept rows in the order the file holds them, so a cold read runs forward.
    for (int i = 0; i < field.height(); ++i) {
        const int y = bottomFirst ? field.height() - 1 - i : i; // the field row
        const std::int64_t mapRow = std::int64_t(y) * k;
        const std::int64_t fileRow = bottomFirst ? shape.rows - 1 - mapRow : mapRow;
        const std::uint64_t offset = dataOffset + std::uint64_t(fileRow) * fileRowBytes;
        std::uint8_t* out = field.Row(y);
        // A thinned row is read into the field's memory over the rows not read yet (those after
        // it, or before it when the bottom row comes first) and thinned where it lies: one copy
        // of its bytes fewer than through a buffer.
        const std::size_t unread = std::size_t(bottomFirst ? y + 1 : field.height() - y) * fieldRowBytes;
        std::uint8_t* in = out;
        if (k > 1 && unread < fileRowBytes) {
            spare.resize(fileRowBytes);
            in = spare.data();
        } else if (k > 1 && bottomFirst) {
            in = out + fieldRowBytes - fileRowBytes;
        }
        if (file.ReadAt(offset, in, fileRowBytes) != fileRowBytes)
            throw Error(truncated);
        if (k > 1)
            TakeEvery(in, out, field.width(), k, bytes);
        ToNativeOrder(out, std::size_t(field.width()), bytes);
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
