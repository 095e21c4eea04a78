#pragma once

namespace velmora {

// How a shading pass walks its pixels. Every path gives the same bytes; they differ in speed only.
enum class PixelPath {
    Scalar, // one pixel at a time
    Sse2,   // four or eight pixels per step, on every x86-64 processor
    Avx2,   // eight pixels per step with gathered table reads, where the processor has AVX2
    Avx512, // sixteen pixels per step with byte permutes (AVX-512 F, BW and VBMI); water only,
            // relief takes its AVX2 steps
};

// Whether this processor can run `path`.
bool PathAvailable(PixelPath path);

} // namespace velmora
