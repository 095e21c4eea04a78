/*
 * Takes memory for samples from one of two allocators by size and throws std::bad_alloc when
 * neither call delivers.
 */
#include "SampleBytes.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace velmora {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

} // namespace

SampleBytes::SampleBytes(std::size_t n)
{
    void* bytes = nullptr;
    if (n >= kHugePage) {
        // Rounded up to whole huge pages, as aligned_alloc expects a multiple of the alignment: 3
        // MiB becomes 4 MiB.
        const std::size_t whole = (n + kHugePage - 1) / kHugePage * kHugePage;
        bytes = std::aligned_alloc(kHugePage, whole);
        if (bytes)
            ::madvise(bytes, whole, MADV_HUGEPAGE); // only a hint: nothing fails without it
    } else {
        // malloc(0) may return null, which would look like a failure below.
        bytes = std::malloc(std::max<std::size_t>(n, 1));
    }
    if (!bytes)
        throw std::bad_alloc();
    bytes_.reset(static_cast<std::uint8_t*>(bytes));
}

void SampleBytes::Free::operator()(std::uint8_t* bytes) const noexcept
{
    std::free(bytes);
}

} // namespace velmora
