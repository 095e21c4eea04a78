#pragma once

// Two strengths of one suite: a developer's quick `ctest`, and the whole run that `make test`
// (which exports VELMORA_FULL_TESTS=1) and CI (which exports CI=true) make. Exhaustive sweeps
// walk every case only in the whole run; the quick run takes every k-th, which still reaches each
// kind of case the sweep exists for. tests/support/full-run-only.sh is the same rule for scripts.

#include <cstddef>
#include <cstdlib>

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

inline const char* FullRunReason()
{
    return "; it runs in make test, or with VELMORA_FULL_TESTS=1 or CI set";
}

} // namespace velmora::test

// The first line of a GoogleTest test that writes and reads hundreds of megabytes: a developer's
// run reports it skipped with `why`, the whole run runs it.
#define VELMORA_FULL_RUN_ONLY(why)                                                                 \
    do {                                                                                           \
        if (!::velmora::test::FullTestRun())                                                       \
            GTEST_SKIP() << why << ::velmora::test::FullRunReason();                               \
    } while (false)
