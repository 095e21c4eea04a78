/*
 * Checks the text side of the model: numbers formatted with two decimals, integers parsed from
 * typed text, and the wording of messages shown to the user. Parsing failures arrive as Error with
 * the text quoted, and the last two tests cover how such a message is finished with a period and
 * how an exception is turned into text.
 */
#include "model/Error.h"
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <new>

using namespace velmora;

TEST(FormatFixed2, RoundsHalfAwayFromZeroOnDecimalDigits)
{
    struct Row {
        long double value;
        const char* expected;
    };
    // A value that rounds to zero loses its sign, so -0.0039 shows as 0.00, and rounding may carry
    // into the whole part, as 9.995 does.
    const Row rows[] = {
        {0.125L, "0.13"},   {0.625L, "0.63"},     {-0.125L, "-0.13"}, {0.375L, "0.38"},
        {-0.0039L, "0.00"}, {-0.00390625L, "0.00"}, {-0.0L, "0.00"},  {0.0L, "0.00"},
        {16.0L, "16.00"},   {-16.0L, "-16.00"},   {0.004999L, "0.00"}, {0.005L, "0.01"},
        {9.995L, "10.00"},  {-9.999L, "-10.00"},  {65436.0L, "65436.00"}, {1234567.891L, "1234567.89"},
        {1.0L / 3.0L, "0.33"}, {2.675L, "2.68"}, // 2.675 is not exact in binary; its digits round up
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(row.value));
        EXPECT_EQ(FormatFixed2(row.value), row.expected);
    }
}

TEST(FormatFixed2, UsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(FormatFixed2(-16.0L, ','), "-16,00");
}

TEST(StrToInt, AcceptsWhatTheConversionAccepts)
{
    struct Row {
        const char* text;
        int expected;
    };
    // A sign may stand before a hexadecimal prefix, and leading spaces are skipped. Hexadecimal
    // digits fill all 32 bits, so $FFFFFFFF is -1, while decimal 2147483648 is refused below.
    const Row rows[] = {
        {"0", 0},      {"256", 256}, {"300", 300},  {"  12", 12}, {"-99", -99}, {"+7", 7},
        {"$1F", 31},   {"x10", 16},  {"X10", 16},   {"0x1f", 31}, {"-$10", -16}, {"007", 7},
        {"2147483647", 2147483647},  {"-2147483648", -2147483647 - 1}, {"$FFFFFFFF", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(StrToInt(row.text), row.expected);
    }
}

TEST(StrToInt, RefusesWithTheTextQuoted)
{
    for (const char* text : {"", " ", "abc", "12a", "1 ", "-", "$", "0x", "2147483648", "1.5"}) {
        SCOPED_TRACE(text);
        try {
            StrToInt(text);
            // Reached only when the text was wrongly accepted; an exception not derived from Error
            // is not caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(ShownMessage, AppendsAPeriodUnlessOneIsThere)
{
    // The period is added when the last character sorts after '.': '/' is directly behind it and
    // gets one, while ')' sorts before it and does not. Empty text stays empty.
    EXPECT_EQ(ShownMessage("Bitmap image is not valid"), "Bitmap image is not valid.");
    EXPECT_EQ(ShownMessage("'' is not a valid integer value"), "'' is not a valid integer value.");
    EXPECT_EQ(ShownMessage("Done."), "Done.");
    EXPECT_EQ(ShownMessage("Really?!"), "Really?!");  // '!' sorts before '.'
    EXPECT_EQ(ShownMessage("(x)"), "(x)");
    EXPECT_EQ(ShownMessage("file.ter/"), "file.ter/.");
    EXPECT_EQ(ShownMessage(""), "");
}

// A failed allocation that escapes to a guard reads as what it is, not as "std::bad_alloc".
TEST(MessageOf, NamesAnExhaustedMemory)
{
    EXPECT_EQ(MessageOf(std::bad_alloc()), "Not enough memory");
    EXPECT_EQ(MessageOf(Error("Stream read error")), "Stream read error");
}
