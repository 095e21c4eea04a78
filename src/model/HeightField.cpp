#include "HeightField.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace velmora {

bool IsWholeNumbers(SampleType type)
{
    return type != SampleType::Float32 && type != SampleType::Float64;
}

const char* SampleTypeName(SampleType type)
{
    switch (type) {
    case SampleType::UInt8:
        return "unsigned 8-bit";
    case SampleType::Int16:
        return "signed 16-bit";
    case SampleType::UInt16:
        return "unsigned 16-bit";
    case SampleType::Int32:
        return "signed 32-bit";
    case SampleType::Float32:
        return "32-bit float";
    case SampleType::Float64:
        return "64-bit float";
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
      bytes_(std::size_t(width_) * std::size_t(height_) * std::size_t(BytesPerSample(shape.type)))
{
}

namespace {

// Every step-th of `samples` into a row of T; a NaN becomes a 0 marked no-data.
template <class T>
void StoreRow(std::uint8_t* row, const double* samples, int width, int step, const std::function<void(int)>& noData)
{
    for (int x = 0; x < width; ++x, samples += step) {
        const double v = *samples;
        T t{};
        if (std::isnan(v))
            noData(x);
        else
            t = static_cast<T>(v);
        std::memcpy(row + std::size_t(x) * sizeof(T), &t, sizeof(T));
    }
}

} // namespace

void HeightField::SetRow(int y, const double* samples)
{
    std::uint8_t* row = Row(y);
    const auto noData = [&](int x) { SetNoData(x, y); };
    switch (shape_.type) {
    case SampleType::UInt8:
        return StoreRow<std::uint8_t>(row, samples, width_, step_, noData);
    case SampleType::Int16:
        return StoreRow<std::int16_t>(row, samples, width_, step_, noData);
    case SampleType::UInt16:
        return StoreRow<std::uint16_t>(row, samples, width_, step_, noData);
    case SampleType::Int32:
        return StoreRow<std::int32_t>(row, samples, width_, step_, noData);
    case SampleType::Float32:
        return StoreRow<float>(row, samples, width_, step_, noData);
    case SampleType::Float64:
        return StoreRow<double>(row, samples, width_, step_, noData);
    }
}

void HeightField::SetNoData(int x, int y)
{
    if (noData_.empty())
        noData_.assign(std::size_t(width_) * std::size_t(height_), false);
    noData_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = true;
}

} // namespace velmora
