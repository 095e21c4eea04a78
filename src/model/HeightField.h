#pragma once

#include "Point.h"
#include "SampleBytes.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velmora {

// How a file stores one height sample.
enum class SampleType { UInt8, Int16, UInt16, Int32, Float32, Float64 };

constexpr int BytesPerSample(SampleType type)
{
    switch (type) {
    case SampleType::UInt8:
        return 1;
    case SampleType::Int16:
    case SampleType::UInt16:
        return 2;
    case SampleType::Int32:
    case SampleType::Float32:
        return 4;
    case SampleType::Float64:
        return 8;
    }
    return 1;
}
const char* SampleTypeName(SampleType type); // "unsigned 8-bit", "signed 16-bit", ...
bool IsWholeNumbers(SampleType type);         // every type but the floats

// A field keeps every sample up to this many bytes; a larger grid keeps every k-th.
constexpr std::uint64_t kFieldBudgetBytes = std::uint64_t(256) << 20;

// The smallest k >= 1 for which every k-th sample of every k-th row (columns 0, k, 2k, ...)
// fits the budget.
int ThinningStep(std::uint64_t columns, std::uint64_t rows, int bytesPerSample,
                 std::uint64_t budget = kFieldBudgetBytes);

// How many of n samples a step k keeps: 0, k, 2k, ... below n.
constexpr int KeptCount(int n, int k)
{
    return int((std::int64_t(n) + k - 1) / k);
}

// What the open tells about the field before a sample of it is read: the file's grid and
// sample type. 0 x 0 before any file is open.
struct FieldShape {
    int columns = 0; // samples per row in the file
    int rows = 0;    // rows in the file
    SampleType type = SampleType::UInt8;

    int step() const { return columns > 0 && rows > 0 ? ThinningStep(columns, rows, BytesPerSample(type)) : 1; }
    int keptColumns() const { return KeptCount(columns, step()); }
    int keptRows() const { return KeptCount(rows, step()); }

    friend bool operator==(const FieldShape&, const FieldShape&) = default;
};

// The file column and row nearest to where map pixel `at` (any integers) lies on the terrain:
// map 0 is the first kept sample, 256 the last, linearly between; one to one before any file.
Point NearestFileSample(const FieldShape& shape, Point at);

// The kept field's column or row for a file column or row (the nearest kept one).
int KeptIndex(int fileIndex, int step);

// A load that was called off; what it read so far is dropped.
class FieldLoadCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The height field load was cancelled"; }
};

// Shared between a field load and whoever waits for it: how far it is, and a request to stop.
struct FieldProgress {
    std::atomic<bool> cancelled{false};
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};

    // Throws FieldLoadCancelled once cancelled; called between rows.
    void Check() const
    {
        if (cancelled.load(std::memory_order_relaxed))
            throw FieldLoadCancelled();
    }
    void Advance(std::uint64_t n = 1)
    {
        done.fetch_add(n, std::memory_order_relaxed);
        Check();
    }
};

// The terrain's own samples at the file's precision: kept columns x kept rows, row 0 at the top
// of the map as shown. A sample may be no-data. The program's own copy: nothing refers to the file.
class HeightField {
public:
    HeightField() = default;
    // Uninitialised samples for `shape` kept with its step; the reader fills every row.
    explicit HeightField(const FieldShape& shape);

    bool empty() const { return width_ == 0; }
    const FieldShape& shape() const { return shape_; }
    SampleType type() const { return shape_.type; }
    int width() const { return width_; }   // kept columns
    int height() const { return height_; } // kept rows
    int step() const { return step_; }     // k: the field keeps every k-th sample

    // The bytes of kept row y, BytesPerSample each, in this machine's byte order.
    std::uint8_t* Row(int y) { return bytes_.data() + std::size_t(y) * rowBytes(); }
    const std::uint8_t* Row(int y) const { return bytes_.data() + std::size_t(y) * rowBytes(); }
    std::size_t rowBytes() const { return std::size_t(width_) * std::size_t(BytesPerSample(shape_.type)); }

    // The sample value at kept position (x, y), exactly (a double holds every type's values);
    // what a no-data sample holds is not defined. Inline: a profile reads millions.
    double Value(int x, int y) const
    {
        switch (shape_.type) {
        case SampleType::UInt8:
            return SampleAs<std::uint8_t>(x, y);
        case SampleType::Int16:
            return SampleAs<std::int16_t>(x, y);
        case SampleType::UInt16:
            return SampleAs<std::uint16_t>(x, y);
        case SampleType::Int32:
            return SampleAs<std::int32_t>(x, y);
        case SampleType::Float32:
            return SampleAs<float>(x, y);
        case SampleType::Float64:
            return SampleAs<double>(x, y);
        }
        return 0;
    }

    // The sample at kept position (x, y) as T, which must be the field's own sample type: a loop
    // that knows the type reads with one load instead of Value's switch.
    template <class T>
    T SampleAs(int x, int y) const
    {
        T v;
        std::memcpy(&v, Row(y) + std::size_t(x) * sizeof(T), sizeof v);
        return v;
    }

    // Kept row y from `samples`, one double per file column (the field takes every step-th);
    // a NaN is no-data. Each value fits the field's type (the reader's promise).
    void SetRow(int y, const double* samples);

    bool IsNoData(int x, int y) const
    {
        return !noData_.empty() && noData_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
    }
    void SetNoData(int x, int y);

private:
    FieldShape shape_;
    int width_ = 0;
    int height_ = 0;
    int step_ = 1;
    SampleBytes bytes_;
    std::vector<bool> noData_; // empty while every sample is valid
};

} // namespace velmora
