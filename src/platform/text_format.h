#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// The shortest text that reads back as the same float, e.g. "1500", "12.5",
// "0.1". Fixed notation for decimal exponents -4 to 14, otherwise scientific
// with an upper-case E, a sign and at least two exponent digits ("1E-05",
// "1E+20"). "NaN", "Infinity", "-Infinity"; negative zero keeps its sign ("-0").
std::string floatDefault(float v);

// Fixed notation with `decimals` digits after the point (clamped to 0..99).
// Rounds half away from zero on the shortest decimal text of the value, so a
// number shows the way it was typed: 2.45 gives "2.5" and 1.005 gives "1.01"
// although neither is exactly representable. A value that is exactly a float
// (a float field widened on its way here) rounds from the float's shortest
// text, so 0.35f gives "0.4" rather than following its widened digits
// 0.34999999. A result with no non-zero digit has no sign: "0.0", never "-0.0".
std::string fixed(double v, int decimals);
std::string f1(double v);

// At least two digits, the sign in front of the padding: "05", "123", "-05".
std::string d2(int v);

// Both round to the nearest integer and differ only at exactly .5, where each
// caller picks its rule. NaN gives 0; values beyond int saturate.
int roundHalfEven(double v);
int roundHalfAwayFromZero(double v);

// A local calendar date and wall-clock time to the second, with no time zone.
// Members compare in declaration order, which is chronological order for
// valid dates.
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
    friend bool operator==(const DateTime&, const DateTime&) = default;

    // The local time on the device clock (platform/device_clock.h).
    static DateTime now();
};

// Seconds from a to b: positive when b is later. Calendar arithmetic only,
// every day 86400 seconds long, so no daylight-saving jumps.
double secondsBetween(const DateTime& a, const DateTime& b);
// Moves across months, years and leap days; a fraction of a second is floored to
// the whole second the resulting instant falls in. Non-finite seconds change
// nothing; the result is held within years -32767 to 32767.
DateTime addSeconds(const DateTime& t, double seconds);

// "MM/dd/yyyy HH:mm:ss", e.g. "12/22/2026 21:05:09".
std::string generalText(const DateTime& t);
// Reads what generalText writes, and "yyyy-MM-dd HH:mm:ss"; in both, month,
// day and hour may have one digit. Years are four digits from 0001. Anything
// else, including surrounding spaces and impossible dates such as Feb 30 or
// hour 24, gives nullopt.
std::optional<DateTime> parseGeneral(std::string_view s);

// Replaces yyyy, MM, dd, HH, mm and ss with the zero-padded fields and copies
// every other character as it is: "yyyy-MM-dd_HH-mm-ss" gives
// "2026-12-22_21-05-09".
std::string custom(const DateTime& t, std::string_view pattern);

}  // namespace platform::text
