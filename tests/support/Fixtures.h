#pragma once

// Real third-party data lives beside the repository (../shared/fixtures), never inside it. A
// checkout without it still runs every other test; the ones that read it are skipped, saying why.

#include <filesystem>
#include <string>

namespace velmora::test {

inline bool HaveFixtures()
{
    return std::filesystem::is_directory(VELMORA_FIXTURES_DIR);
}

inline std::string NoFixturesReason()
{
    return "needs the test fixtures at " VELMORA_FIXTURES_DIR ", which are absent";
}

} // namespace velmora::test

// The first line of a GoogleTest test that reads the fixtures.
#define VELMORA_NEED_FIXTURES()                                                                    \
    do {                                                                                           \
        if (!::velmora::test::HaveFixtures())                                                      \
            GTEST_SKIP() << ::velmora::test::NoFixturesReason();                                   \
    } while (false)
