/*
 * Checks that control characters in a text become visible escapes while other bytes pass through.
 */
#include "model/ShownText.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ShownTextTest, ControlCharactersAreEscapedAndEverythingElseKept)
{
    // Explicit lengths are needed where a text contains a zero byte, at which a plain literal
    // would end.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"alps.ter", "alps.ter"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {std::string("\x01\x1F\x7F", 3), "\\x01\\x1F\\x7F"},
        {std::string("nul\0.raw", 8), "nul\\x00.raw"},
        {"h\xC3\xB6he.ter", "h\xC3\xB6he.ter"}, // UTF-8 bytes are not controls
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(EscapeControls(c.text), c.shown);
    }
}

} // namespace
} // namespace velmora
