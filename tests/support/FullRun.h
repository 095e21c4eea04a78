#pragma once

// Two strengths of one suite: a developer's quick `ctest`, and the whole run that `make test`
// (which exports VELMORA_FULL_TESTS=1) and CI (which exports CI=true) make. Exhaustive sweeps
// walk every case only in the whole run; the quick run takes every k-th, which still reaches each
// kind of case the sweep exists for. tests/support/full-run-only.sh is the same rule for scripts.

#include <cstdlib>
#include <cstddef>

namespace velmora::test {

inline bool FullTestRun()
{
    for (const char* name : {"VELMORA_FULL_TESTS", "CI"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

// The step of a sweep: 1 in the whole run, `quick` in a developer's.
inline std::size_t SweepStride(std::size_t quick)
{
    return FullTestRun() ? 1 : quick;
}

} // namespace velmora::test
