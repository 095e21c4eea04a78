#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace velmora {

// Uninitialised bytes for a store of height samples. A large store lies on huge pages where the
// kernel allows them: it is written once from end to end, where the first touch of each small
// page costs more than the read, and a profile reads it a row apart at every point, where each
// small page would cost a TLB miss.
class SampleBytes {
public:
    SampleBytes() = default;
    explicit SampleBytes(std::size_t n);

    std::uint8_t* data() noexcept { return bytes_.get(); }
    const std::uint8_t* data() const noexcept { return bytes_.get(); }

private:
    struct Free {
        void operator()(std::uint8_t* bytes) const noexcept;
    };
    std::unique_ptr<std::uint8_t[], Free> bytes_;
};

} // namespace velmora
