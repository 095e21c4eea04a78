/*
 * Converts numbers to text and text to integers by working on the decimal digits themselves. The
 * two-decimal formatter lets snprintf produce the digits, then rounds and places them by hand, so
 * the result does not depend on how printf breaks ties. The parser checks its limit after each
 * digit and throws one shared Error for any text it refuses.
 */
#include "NumberFormat.h"

#include "Error.h"
#include "Rounding.h" // asserts the 64-bit significand behind the 18 digits below

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace velmora {

std::string FormatInt(long long v)
{
    return std::to_string(v);
}

std::string FormatFixed2(long double v, char decimalPoint)
{
    // Infinities and NaN have to leave here: their text has no 'e', which the scan for the
    // mantissa below needs to stop.
    if (!std::isfinite(v)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2Lf", v);
        return buf;
    }
    // The value's decimal digits: the 18 significant digits that extended precision carries.
    constexpr int kDigits = 18;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Le", kDigits - 1, v);
    const bool negative = buf[0] == '-';
    const char* p = buf + (negative ? 1 : 0);
    std::string mantissa;
    for (; *p != 'e'; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p)))
            mantissa += *p;
    // The scan stopped at 'e', so p + 1 is the signed exponent: 1234.5 gives 3, and mantissa[0] is
    // the digit of 10^3.
    const int exponent = std::atoi(p + 1);

    // Digit of 10^power in the value.
    auto digitAt = [&](int power) {
        // Powers above the first digit or below the last one carried read as 0, so 0.05 gets its
        // leading zeros from here.
        const int i = exponent - power;
        return i >= 0 && i < kDigits ? mantissa[i] - '0' : 0;
    };
    const int top = exponent > 0 ? exponent : 0;
    std::vector<int> digits; // from 10^top down to 10^-2
    for (int power = top; power >= -2; --power)
        digits.push_back(digitAt(power));

    // Half away from zero: the magnitude rounds up from a third decimal of 5.
    if (digitAt(-3) >= 5) {
        // The carry runs left through the nines: 9.995 has the digits 9 9 9, which become 0 0 0,
        // and a new 1 in front makes 10.00.
        int i = int(digits.size()) - 1;
        while (i >= 0 && digits[i] == 9)
            digits[i--] = 0;
        if (i >= 0)
            ++digits[i];
        else
            digits.insert(digits.begin(), 1);
    }

    // The sign waits until after rounding, so -0.004 becomes 0.00.
    std::string text;
    bool nonZero = false;
    for (int d : digits)
        nonZero = nonZero || d != 0;
    if (negative && nonZero)
        text += '-';
    // Counted after the carry, which may have added a digit in front.
    const std::size_t integerDigits = digits.size() - 2;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i == integerDigits)
            text += decimalPoint;
        text += char('0' + digits[i]);
    }
    return text;
}

int StrToInt(const std::string& text)
{
    const Error invalid("'" + text + "' is not a valid integer value");
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Text that ends before its first digit, such as "", "-" or "$", is refused.
    if (i == text.size())
        throw invalid;

    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int digit;
        if (std::isdigit(c))
            digit = c - '0';
        else if (base == 16 && std::isxdigit(c))
            digit = std::tolower(c) - 'a' + 10;
        else
            throw invalid;
        // The check below keeps value within 32 bits before the next digit, so this product cannot
        // overflow 64 bits.
        value = value * base + digit;
        // Decimal numbers must fit a signed 32-bit integer; hexadecimal ones 32 bits.
        if (value > (base == 16 ? 0xFFFFFFFFull : 0x80000000ull))
            throw invalid;
    }
    // The loop lets 2147483648 through because -2147483648 is valid; without the minus it is
    // refused here.
    if (base == 10 && !negative && value > 0x7FFFFFFFull)
        throw invalid;
    // Negation wraps modulo 2^32, so "$FFFFFFFF" and "-1" both give -1.
    const auto bits = static_cast<std::uint32_t>(negative ? 0 - value : value);
    return static_cast<std::int32_t>(bits);
}

} // namespace velmora
