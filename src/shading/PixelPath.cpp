/*
 * Decides which pixel paths can run: SSE2 is settled by the build's target, while AVX2 and AVX-512
 * are asked of the running processor on x86 builds.
 */
#include "shading/PixelPath.h"

namespace velmora {

bool PathAvailable(PixelPath path)
{
    switch (path) {
    case PixelPath::Scalar:
        return true;
    case PixelPath::Sse2:
#ifdef __SSE2__
        return true;
#else
        return false;
#endif
    case PixelPath::Avx2:
#if defined(__x86_64__) || defined(__i386__)
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    case PixelPath::Avx512:
#if defined(__x86_64__) || defined(__i386__)
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
#else
        return false;
#endif
    }
    // Reached only by a value outside the enumerators.
    return false;
}

} // namespace velmora
