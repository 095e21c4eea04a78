#include "HeightField.h"

#include <cstring>

namespace velmora {

const char* SampleTypeName(SampleType type)
{
    switch (type) {
    case SampleType::UInt8:
        return "unsigned 8-bit";
    case SampleType::Int16:
        return "signed 16-bit";
    case SampleType::UInt16:
        return "unsigned 16-bit";
    }
    return "";
}

int ThinningStep(std::uint64_t columns, std::uint64_t rows, int bytesPerSample, std::uint64_t budget)
{
    int k = 1;
    // Never more than a handful of steps: a 65535² grid of 16-bit samples needs k = 6.
    while (((columns + k - 1) / k) * ((rows + k - 1) / k) * std::uint64_t(bytesPerSample) > budget)
        ++k;
    return k;
}

namespace {

// floor(a / b) for b > 0, also for negative a.
long long FloorDiv(long long a, long long b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The nearest of n kept samples to map coordinate m: floor(m (n - 1) / 256 + 1/2), in integers.
long long NearestKept(long long m, int n)
{
    return n <= 1 ? 0 : FloorDiv(2 * m * (n - 1) + 256, 512);
}

} // namespace

Point NearestFileSample(const FieldShape& shape, Point at)
{
    if (shape.columns == 0 || shape.rows == 0)
        return at;
    const int k = shape.step();
    return Point{int(NearestKept(at.x, shape.keptColumns()) * k), int(NearestKept(at.y, shape.keptRows()) * k)};
}

int KeptIndex(int fileIndex, int step)
{
    return int(FloorDiv(2LL * fileIndex + step, 2LL * step));
}

HeightField::HeightField(const FieldShape& shape)
    : shape_(shape), width_(shape.keptColumns()), height_(shape.keptRows()), step_(shape.step()),
      // Every byte is written by the reader: zeroing 256 MiB first would cost a third of the read.
      bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(width_) * std::size_t(height_)
                                                             * std::size_t(BytesPerSample(shape.type))))
{
}

void HeightField::SetNoData(int x, int y)
{
    if (noData_.empty())
        noData_.assign(std::size_t(width_) * std::size_t(height_), false);
    noData_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = true;
}

} // namespace velmora
