/*
 * Checks the text helpers: numbers written as text, rounding to int, and dates written, parsed,
 * compared and shifted by seconds. Tables pin exact strings and edge values, while random values
 * from fixed seeds are written and read back. The date tests lean on one another: addSeconds
 * supplies dates that generalText and custom write and parseGeneral must read, so wrong calendar
 * arithmetic can show up in the parsing test too.
 */
#include "platform/text_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/random.h"

namespace platform::text {
namespace {

constexpr double kDay = 86400.0;

TEST(TextFloatDefaultTest, FormatsTable) {
    struct Case {
        float value;
        const char* text;
    };
    // The text has the shortest digits that read back to the same float, plain from 0.0001 to
    // below 1E+15 and with an exponent of at least two digits outside. 123456789 is stored as
    // 123456792, for which eight digits are enough, hence the zero that ends 123456790.
    const Case cases[] = {
        {1500.0f, "1500"},
        {12.5f, "12.5"},
        {0.1f, "0.1"},
        {-3.0f, "-3"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f / 3.0f, "0.33333334"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {1.5e-5f, "1.5E-05"},
        {-1.25e-7f, "-1.25E-07"},
        {1e14f, "100000000000000"},
        {123456789.0f, "123456790"},
        {16777216.0f, "16777216"},
        {1e15f, "1E+15"},
        {1e20f, "1E+20"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(floatDefault(c.value), c.text);
}

TEST(TextFloatDefaultTest, RandomFloatsReadBackExactly) {
    Random r(1234);
    int checked = 0;
    while (checked < 20000) {
        const auto bits = static_cast<uint32_t>(r.range(0, 1 << 16)) << 16 | static_cast<uint32_t>(r.range(0, 1 << 16));
        const float x = std::bit_cast<float>(bits);
        // Infinities and NaN are skipped and not counted: many NaN patterns share one text, so
        // their bits could not come back.
        if (!std::isfinite(x)) continue;
        ++checked;

        const std::string s = floatDefault(x);
        float back = 0.0f;
        const auto res = std::from_chars(s.data(), s.data() + s.size(), back);
        ASSERT_TRUE(res.ec == std::errc() && res.ptr == s.data() + s.size()) << s;
        // Comparing bits also tells -0 from 0, which == would call equal.
        ASSERT_EQ(std::bit_cast<uint32_t>(back), bits) << s;

        // Away from the switch-over points the notation is unambiguous.
        const float a = std::abs(x);
        const bool scientific = s.find('E') != std::string::npos;
        // A margin of about ten percent is left around both switch-over points. Zero lies below
        // the lower one but is written plainly.
        if (a != 0.0f && (a < 0.9e-4f || a > 1.1e15f)) {
            ASSERT_TRUE(scientific) << s;
        }
        if (a == 0.0f || (a > 1.1e-4f && a < 0.9e15f)) {
            ASSERT_FALSE(scientific) << s;
        }
    }
}

TEST(TextNumberTest, D2Table) {
    struct Case {
        int value;
        const char* text;
    };
    // Two is the minimum number of digits, with the sign outside it: -5 gives -05. The magnitude
    // of INT_MIN does not fit in an int, so negating it first would overflow.
    const Case cases[] = {{0, "00"},   {5, "05"},   {10, "10"},   {123, "123"},
                          {-5, "-05"}, {-12, "-12"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) EXPECT_EQ(d2(c.value), c.text);
}

TEST(TextNumberTest, FixedTable) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Ties go away from zero and are judged by the decimal digits, not the stored binary value:
    // 1.005 is held as slightly less and 0.35f widens to about 0.349999994, yet they give 1.01 and
    // 0.4. A negative value that rounds to zero at one decimal loses its sign, and a negative
    // count of decimals acts as 0.
    const Case cases[] = {
        {2.25, 1, "2.3"},
        {-2.25, 1, "-2.3"},
        {0.05, 1, "0.1"},
        {2.45, 1, "2.5"},
        {2.45f, 1, "2.5"},
        {0.35f, 1, "0.4"},
        {0.34, 1, "0.3"},
        {0.04, 1, "0.0"},
        {-0.04, 1, "0.0"},
        {-0.0, 1, "0.0"},
        {1e-10, 1, "0.0"},
        {9.95, 1, "10.0"},
        {99.96, 1, "100.0"},
        {1500.0, 1, "1500.0"},
        {1e16, 1, "10000000000000000.0"},
        {1.005, 2, "1.01"},
        {123.456, 2, "123.46"},
        {1.0, 3, "1.000"},
        {0.0005, 3, "0.001"},
        {2.5, 0, "3"},
        {-0.5, 0, "-1"},
        {0.4, 0, "0"},
        {7.0, -2, "7"},
        {nan, 1, "NaN"},
        {inf, 1, "Infinity"},
        {-inf, 1, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
        if (c.decimals == 1) {
            EXPECT_EQ(f1(c.value), c.text) << c.value;
        }
    }
}

TEST(TextNumberTest, RoundingTable) {
    struct Case {
        double value;
        int halfEven;
        int halfAway;
    };
    // The functions differ only on ties: 2.5 becomes 2 or 3, while 1.5 becomes 2 in both. Values
    // beyond int stop at its limits and NaN gives 0, where a bare cast would be undefined.
    const Case cases[] = {
        {0.0, 0, 0},
        {0.5, 0, 1},
        {1.5, 2, 2},
        {2.5, 2, 3},
        {-0.5, 0, -1},
        {-1.5, -2, -2},
        {-2.5, -2, -3},
        {2.4, 2, 2},
        {2.6, 3, 3},
        {-2.6, -3, -3},
        // The largest double below one half: adding 0.5 first would round it up.
        {0.49999999999999994, 0, 0},
        {1e10, INT_MAX, INT_MAX},
        {-1e10, INT_MIN, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.halfEven) << c.value;
        EXPECT_EQ(roundHalfAwayFromZero(c.value), c.halfAway) << c.value;
    }
}

TEST(TextDateTimeTest, FormatsGeneralAndCustomPatterns) {
    const DateTime t{2026, 12, 22, 21, 5, 9};
    EXPECT_EQ(generalText(t), "12/22/2026 21:05:09");
    EXPECT_EQ(generalText(DateTime{5, 1, 2, 3, 4, 5}), "01/02/0005 03:04:05");

    struct Case {
        const char* pattern;
        const char* text;
    };
    // Only whole tokens are replaced. In yyyyy the first four letters are the year and the fifth
    // is copied, and a single M or d is no token, so the result is 2026y M d.
    const Case cases[] = {
        {"yyyy-MM-dd_HH-mm-ss", "2026-12-22_21-05-09"},
        {"dd.MM.yyyy", "22.12.2026"},
        {"HH:mm", "21:05"},
        {"save yyyyMMdd T", "save 20261222 T"},
        {"yyyyy M d", "2026y M d"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(custom(t, c.pattern), c.text) << c.pattern;
}

TEST(TextDateTimeTest, ParsesWhatItWrites) {
    std::vector<DateTime> dates = {
        {2026, 12, 22, 21, 5, 9}, {2024, 2, 29, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, {9999, 12, 31, 23, 59, 59}};
    Random r(77);
    for (int i = 0; i < 500; ++i) {
        // The offset reaches 109500 days, so the dates fall between 1900 and late 2199. addSeconds
        // drops the fraction, leaving whole seconds that the text can hold.
        dates.push_back(addSeconds(DateTime{1900, 1, 1, 0, 0, 0}, r.range(0.0f, 1.0f) * 300.0 * 365.0 * kDay));
    }
    for (const auto& t : dates) {
        const std::string general = generalText(t);
        EXPECT_EQ(parseGeneral(general), t) << general;
        const std::string iso = custom(t, "yyyy-MM-dd HH:mm:ss");
        EXPECT_EQ(parseGeneral(iso), t) << iso;
    }

    const DateTime now = DateTime::now();
    EXPECT_EQ(parseGeneral(generalText(now)), now) << generalText(now);
}

TEST(TextDateTimeTest, AcceptsShortFields) {
    struct Case {
        const char* text;
        DateTime expected;
    };
    // Month, day and hour may have one digit. Minutes may not: 3:4:05 is among the rejected texts
    // below.
    const Case cases[] = {
        {"1/2/2026 3:04:05", {2026, 1, 2, 3, 4, 5}},
        {"12/9/2026 21:05:09", {2026, 12, 9, 21, 5, 9}},
        {"2024-2-29 7:00:00", {2024, 2, 29, 7, 0, 0}},
        {"2000-02-29 00:00:00", {2000, 2, 29, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseGeneral(c.text), c.expected) << c.text;
}

TEST(TextDateTimeTest, RejectsBadInput) {
    // The length of 20 is passed because the string would otherwise end at the NUL and hold only
    // 12/22/2026, which is already in the list.
    const std::string withNul("12/22/2026\0 21:05:09", 20);
    const std::string nulAtEnd = std::string("12/22/2026 21:05:09") + '\0';
    // The whole text has to match, with no sign, no extra spaces and a four-digit year, and the
    // day must exist: 2100 is no leap year. The twenty-digit numbers overflow an integer and must
    // be refused, not wrapped into range.
    const std::vector<std::string> bad = {
        "",
        " ",
        "garbage",
        "12/2",
        "12/22/2026",
        "12/22/2026 21:05",
        "13/01/2026 00:00:00",
        "00/10/2026 00:00:00",
        "12/00/2026 00:00:00",
        "12/32/2026 00:00:00",
        "02/30/2026 00:00:00",
        "02/29/2025 00:00:00",
        "02/29/2100 00:00:00",
        "04/31/2026 00:00:00",
        "01/01/2026 24:00:00",
        "01/01/2026 00:60:00",
        "01/01/2026 00:00:60",
        "01/01/0000 00:00:00",
        "1/2/2026 3:4:05",
        "123/01/2026 00:00:00",
        "12/22/26 21:05:09",
        "12/22/20260 21:05:09",
        "99999999999999999999/01/2026 00:00:00",
        "12/22/2026 99999999999999999999:05:09",
        "-1/01/2026 00:00:00",
        "+1/01/2026 00:00:00",
        " 12/22/2026 21:05:09",
        "12/22/2026 21:05:09 ",
        "12/22/2026 21:05:09x",
        "12/22/2026  21:05:09",
        "12-22-2026 21:05:09",
        "2026/12/22 21:05:09",
        "2026-12-22T21:05:09",
        "2026-13-01 00:00:00",
        withNul,
        nulAtEnd,
    };
    for (const auto& s : bad) EXPECT_EQ(parseGeneral(s), std::nullopt) << '"' << s << '"';
}

TEST(TextDateTimeTest, ComparesChronologically) {
    const DateTime base{2026, 6, 15, 12, 30, 30};
    // Each row first differs from base one field further down, mostly with smaller values after
    // it. 2027 comes with a lower month, day and time, so weighing the fields in the wrong order
    // fails.
    const DateTime later[] = {{2027, 1, 1, 0, 0, 0},      {2026, 7, 1, 0, 0, 0},   {2026, 6, 16, 0, 0, 0},
                              {2026, 6, 15, 13, 0, 0},    {2026, 6, 15, 12, 31, 0}, {2026, 6, 15, 12, 30, 31}};
    for (const auto& t : later) {
        EXPECT_LT(base, t) << generalText(t);
        EXPECT_GT(t, base) << generalText(t);
        EXPECT_NE(base, t) << generalText(t);
    }
    EXPECT_EQ(base, (DateTime{2026, 6, 15, 12, 30, 30}));
}

TEST(TextDateTimeTest, CalendarArithmeticTable) {
    struct Case {
        DateTime from;
        DateTime to;
        double seconds;
    };
    const Case cases[] = {
        {{2026, 3, 1, 8, 0, 0}, {2026, 3, 1, 8, 0, 0}, 0.0},
        {{2026, 1, 31, 23, 59, 59}, {2026, 2, 1, 0, 0, 0}, 1.0},
        {{2026, 12, 31, 23, 59, 59}, {2027, 1, 1, 0, 0, 0}, 1.0},
        {{2024, 2, 28, 0, 0, 0}, {2024, 3, 1, 0, 0, 0}, 2 * kDay},
        {{2025, 2, 28, 0, 0, 0}, {2025, 3, 1, 0, 0, 0}, kDay},
        {{2100, 2, 28, 0, 0, 0}, {2100, 3, 1, 0, 0, 0}, kDay},
        {{2000, 2, 28, 0, 0, 0}, {2000, 3, 1, 0, 0, 0}, 2 * kDay},
        {{2024, 1, 1, 0, 0, 0}, {2025, 1, 1, 0, 0, 0}, 366 * kDay},
        {{2025, 1, 1, 0, 0, 0}, {2026, 1, 1, 0, 0, 0}, 365 * kDay},
        {{2026, 4, 30, 22, 0, 0}, {2026, 5, 1, 1, 30, 15}, 3 * 3600 + 30 * 60 + 15},
        // The well-known Unix time of the turn of the millennium.
        {{1970, 1, 1, 0, 0, 0}, {2000, 1, 1, 0, 0, 0}, 946684800.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(generalText(c.from) + " -> " + generalText(c.to));
        // Whole seconds of this size are exact in a double, so plain equality is enough in both
        // directions.
        EXPECT_EQ(secondsBetween(c.from, c.to), c.seconds);
        EXPECT_EQ(secondsBetween(c.to, c.from), -c.seconds);
        EXPECT_EQ(addSeconds(c.from, c.seconds), c.to);
        EXPECT_EQ(addSeconds(c.to, -c.seconds), c.from);
    }
}

TEST(TextDateTimeTest, AddSecondsFloorsFractionsAndSurvivesExtremes) {
    const DateTime t{2026, 12, 22, 21, 5, 9};
    EXPECT_EQ(addSeconds(t, 1.5), (DateTime{2026, 12, 22, 21, 5, 10}));
    EXPECT_EQ(addSeconds(t, 0.25), t);
    // The sum is floored: 9 - 0.5 is 8.5 and gives second 8, while cutting the offset to 0 would
    // leave 9. NaN and infinity change nothing, but a huge finite offset stops at year 32767 or
    // -32767.
    EXPECT_EQ(addSeconds(t, -0.5), (DateTime{2026, 12, 22, 21, 5, 8}));
    EXPECT_EQ(addSeconds(t, std::numeric_limits<double>::quiet_NaN()), t);
    EXPECT_EQ(addSeconds(t, std::numeric_limits<double>::infinity()), t);
    EXPECT_EQ(addSeconds(t, 1e300).year, 32767);
    EXPECT_EQ(addSeconds(t, -1e300).year, -32767);
}

}  // namespace
}  // namespace platform::text
