// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#include "avm1/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zv::avm1 {
namespace {

TEST(Avm1Value, number_to_string_matches_flash_player)
{
    struct Case {
        double v;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Plain notation runs up to 15 integer digits (123456789012345), while 1e15 switches to an
    // exponent. Small values stay plain down to 0.00001 and 0.000025; 0.000001 and 1.5e-7 take an
    // exponent. Negative zero prints as 0.
    const Case cases[] = {
        {0, "0"}, {-0.0, "0"}, {1, "1"}, {-42, "-42"}, {0.1, "0.1"}, {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"},
        {123456789012345, "123456789012345"}, {1e15, "1e+15"}, {1e21, "1e+21"}, {1.5e-7, "1.5e-7"},
        {0.00001, "0.00001"}, {0.000001, "1e-6"}, {123.456, "123.456"}, {-1.25e300, "-1.25e+300"},
        {std::nan(""), "NaN"}, {inf, "Infinity"}, {-inf, "-Infinity"}, {4294967296.5, "4294967296.5"},
        {2.5e-5, "0.000025"}, {2.0 / 3, "0.666666666666667"},
        // Rounding up would pass the largest double: the digits are cut instead.
        {std::numeric_limits<double>::max(), "1.79769313486231e+308"},
        {-std::numeric_limits<double>::max(), "-1.79769313486231e+308"},
        {1.7976931348623e308, "1.7976931348623e+308"}, {1.79769313486225e308, "1.79769313486225e+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247e-324"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberToString(c.v), c.text) << c.v;
}

// At version 8, trailing junk, an empty string or a lone sign give NaN, and hex and leading-zero
// octal are read ("010" is 8, but "019" has a 9 so it stays 19). At version 4 the numeric prefix
// is kept, failure gives 0, and neither hex nor octal applies.
TEST(Avm1Value, string_to_number_follows_the_swf_version)
{
    struct Case {
        const char* text;
        int version;
        double expected; // NaN compares by isnan
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"12", 8, 12}, {"  12", 8, 12}, {"12abc", 8, nan}, {"", 8, nan}, {"0x1F", 8, 31}, {"-0x10", 8, -16},
        {"010", 8, 8}, {"019", 8, 19}, {"1e3", 8, 1000}, {".5", 8, 0.5}, {"Infinity", 8, nan}, {"-", 8, nan},
        {"150a", 4, 150}, {"0x96", 4, 0}, {"010", 4, 10}, {"", 4, 0}, {"abc", 4, 0}, {" 3.5x", 4, 3.5},
        // Radix prefixes count only at the very start; an exponent without digits is ignored.
        {" 077", 8, 77}, {" 0x2", 8, nan}, {"077", 8, 63}, {"2e", 8, 2}, {"-2E+", 8, -2}, {"2ex", 8, nan},
    };
    for (const auto& c : cases) {
        double got = stringToNumber(c.text, c.version);
        // NaN never compares equal to itself, so an expected NaN is checked with isnan instead of
        // EXPECT_EQ.
        if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(got)) << c.text << " v" << c.version;
        else EXPECT_EQ(got, c.expected) << c.text << " v" << c.version;
    }
}

// toInt32 truncates toward zero and wraps modulo 2^32 into the signed range: 4294967295 becomes
// -1, 2^31 becomes the lowest int, -1.9 becomes -1, and NaN becomes 0.
TEST(Avm1Value, int32_wraps_like_ecmascript)
{
    EXPECT_EQ(toInt32(4294967295.0), -1);
    // Written as a subtraction so the expected value stays an int, since the literal 2147483648
    // alone does not fit in int.
    EXPECT_EQ(toInt32(2147483648.0), -2147483647 - 1);
    EXPECT_EQ(toInt32(-1.9), -1);
    EXPECT_EQ(toInt32(std::nan("")), 0);
    EXPECT_EQ(numberToStringRadix(255, 16), "ff");
    EXPECT_EQ(numberToStringRadix(-5, 2), "-101");
    // NaN goes in as the lowest integer, whose negation overflows: its "digits" fall below '0'.
    EXPECT_EQ(numberToStringRadix(std::nan(""), 2), "-/0000000000000000000000000000000");
    EXPECT_EQ(numberToStringRadix(std::nan(""), 16), "-(0000000");
    EXPECT_EQ(numberToStringRadix(std::nan(""), 10), "NaN");
    // The fraction is cut first, so -2147483647.9 prints as the hex of -2147483647.
    EXPECT_EQ(numberToStringRadix(-2147483647.9, 16), "-7fffffff");
}

TEST(Avm1Value, utf16_round_trip_keeps_astral_characters)
{
    std::string s = "a\xC3\xA9\xF0\x9F\x98\x80";
    auto u = utf8ToUtf16(s);
    // Three characters give four UTF-16 units only if the last one, outside the basic plane,
    // becomes a surrogate pair; the round trip must then give back the same bytes.
    EXPECT_EQ(u.size(), 4u);
    EXPECT_EQ(utf16ToUtf8(u), s);
}

} // namespace
} // namespace zv::avm1
