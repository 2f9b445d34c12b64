/*
 * Turns numbers and calendar times into text and reads times back. Floating-point values first
 * become a digit string with a decimal exponent, so rounding, padding and placing the point are
 * work on characters and add no binary error. Date arithmetic maps a DateTime to a count of
 * seconds, moves there and maps back, while parsing tries two fixed layouts and validates the
 * fields before returning them. Only now() reads a clock; the other functions depend on their
 * arguments alone.
 */
#include "platform/text_format.h"

#include "platform/device_clock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>

namespace platform::text {
namespace {

// A finite number as its shortest round-trip decimal: digits d0.d1d2... times
// 10^exponent. Zero is the single digit "0" with exponent 0.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// T decides how many digits are needed: 0.1f as a float gives the single digit "1", but widened to
// double it needs many more to read back the same. The value must be finite, since "inf" or "nan"
// would land in the digits; both callers handle those first.
template <typename T>
Decimal shortestDecimal(T v) {
    // Scientific form keeps the shortest digits and the exponent apart; the
    // plain shortest form switches notation by length, which is not our rule.
    char buf[64];
    // 1500 is written as "1.5e+03", which the loops below split into digits "15" and exponent 3.
    // The longest shortest-form double takes well under 64 characters, so the conversion cannot
    // run out of room.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));

    Decimal d;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.') d.digits.push_back(text[i]);
    }
    ++i;  // 'e'
    const bool negativeExponent = i < text.size() && text[i] == '-';
    ++i;  // exponent sign
    int exponent = 0;
    for (; i < text.size(); ++i) exponent = exponent * 10 + (text[i] - '0');
    d.exponent = negativeExponent ? -exponent : exponent;
    return d;
}

// Comparing with one digit is enough: zero is written "0e+00", and any other value starts with a
// non-zero digit.
bool isZero(const Decimal& d) { return d.digits == "0"; }

// The limits are tested before the cast because converting a double outside int's range is
// undefined. NaN fails every comparison, so it needs its own test.
int saturate(double r) {
    if (std::isnan(r)) return 0;
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// ---- calendar ----------------------------------------------------------

constexpr int64_t kSecondsPerDay = 86400;

// C++ division truncates toward zero, which would put times before 1970 in the wrong day. This
// rounds down instead: -1 / 12 is 0, but floorDiv(-1, 12) is -1. The divisor must not be zero.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Seconds since 1970-01-01 00:00:00 of the same calendar, ignoring zones.
// Months outside 1..12 and days past the month's end roll over, which is
// what the chrono civil-day arithmetic does for a day offset.
int64_t toSeconds(const DateTime& t) {
    using namespace std::chrono;
    const int64_t monthIndex = static_cast<int64_t>(t.month) - 1;
    // Month 14 of 2025 has index 13, so the carry is 1 and the month becomes 13 - 12 + 1 = 2,
    // February 2026. Month 0 has index -1 and carry -1, which gives December of the year before.
    const int64_t yearCarry = floorDiv(monthIndex, 12);
    const auto y = static_cast<int>(t.year + yearCarry);
    const auto m = static_cast<unsigned>(monthIndex - yearCarry * 12 + 1);
    const sys_days first = year_month_day{year{y}, month{m}, day{1}};
    const int64_t days = first.time_since_epoch().count() + (static_cast<int64_t>(t.day) - 1);
    return days * kSecondsPerDay + static_cast<int64_t>(t.hour) * 3600 +
           static_cast<int64_t>(t.minute) * 60 + t.second;
}

DateTime fromSeconds(int64_t s) {
    using namespace std::chrono;
    // Flooring keeps the remainder within 0..86399 for negative input too: -1 becomes day -1 with
    // 86399 seconds left, 1969-12-31 23:59:59.
    const int64_t days = floorDiv(s, kSecondsPerDay);
    int64_t rest = s - days * kSecondsPerDay;
    const year_month_day ymd{sys_days{std::chrono::days{days}}};
    DateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(rest / 3600);
    rest %= 3600;
    t.minute = static_cast<int>(rest / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

bool isValid(const DateTime& t) {
    using namespace std::chrono;
    if (t.year < 1 || t.year > 9999) return false;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) return false;
    const year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)},
                             day{static_cast<unsigned>(t.day)}};
    // The ranges above admit day 31 in every month; ok() applies the real month lengths and leap
    // years.
    return ymd.ok() && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
           t.second >= 0 && t.second <= 59;
}

// Reads fixed shapes of text without ever looking past its end. Fields have
// at most four digits, so no number can overflow.
class Reader {
public:
    explicit Reader(std::string_view s) : m_text(s) {}

    // Takes digits greedily up to maxDigits and leaves any further digit for the next literal() to
    // reject. On failure the position has still moved and `out` is still written, so a Reader that
    // failed cannot be used to try another layout.
    bool number(int minDigits, int maxDigits, int& out) {
        int count = 0;
        int value = 0;
        while (count < maxDigits && m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            value = value * 10 + (m_text[m_pos] - '0');
            ++m_pos;
            ++count;
        }
        out = value;
        return count >= minDigits;
    }

    bool literal(char c) {
        if (m_pos >= m_text.size() || m_text[m_pos] != c) return false;
        ++m_pos;
        return true;
    }

    bool atEnd() const { return m_pos == m_text.size(); }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

bool readTime(Reader& r, DateTime& t) {
    // The && chain stops at the first mismatch, and atEnd() is what turns away trailing text.
    return r.literal(' ') && r.number(1, 2, t.hour) && r.literal(':') && r.number(2, 2, t.minute) &&
           r.literal(':') && r.number(2, 2, t.second) && r.atEnd();
}

std::optional<DateTime> readMonthFirst(std::string_view s) {
    Reader r(s);
    DateTime t;
    if (r.number(1, 2, t.month) && r.literal('/') && r.number(1, 2, t.day) && r.literal('/') &&
        r.number(4, 4, t.year) && readTime(r, t) && isValid(t)) {
        return t;
    }
    return std::nullopt;
}

std::optional<DateTime> readYearFirst(std::string_view s) {
    Reader r(s);
    DateTime t;
    if (r.number(4, 4, t.year) && r.literal('-') && r.number(1, 2, t.month) && r.literal('-') &&
        r.number(1, 2, t.day) && readTime(r, t) && isValid(t)) {
        return t;
    }
    return std::nullopt;
}

void appendPadded(std::string& out, int value, int width) {
    char buf[16];
    // The width is a minimum, so longer values are written whole, and a minus sign counts toward
    // it: -5 at width 4 gives "-005". The max keeps an error result of -1 from turning into a huge
    // length.
    const int n = std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out.append(buf, static_cast<size_t>(std::max(n, 0)));
}

}  // namespace

std::string floatDefault(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";

    const Decimal d = shortestDecimal(v);
    std::string out = d.negative ? "-" : "";
    if (isZero(d)) return out + "0";

    const std::string& digits = d.digits;
    const int e = d.exponent;
    // The exponent is the power of ten of the first digit. For 0.05 the digits are "5" and e is
    // -2, so one zero goes between "0." and the digits.
    if (e >= -4 && e < 15) {
        if (e < 0) {
            out += "0.";
            out.append(static_cast<size_t>(-e - 1), '0');
            out += digits;
        } else {
            // For 12.5 the digits are "125" and e is 1, so two of them stand before the point. For
            // 1500 they are "15" and e is 3, so two zeros fill up the four places.
            const auto whole = static_cast<size_t>(e) + 1;
            if (digits.size() <= whole) {
                out += digits;
                out.append(whole - digits.size(), '0');
            } else {
                out.append(digits, 0, whole);
                out += '.';
                out.append(digits, whole);
            }
        }
        return out;
    }

    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += e < 0 ? "E-" : "E+";
    appendPadded(out, std::abs(e), 2);
    return out;
}

std::string fixed(double v, int decimals) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    decimals = std::clamp(decimals, 0, 99);

    // The range check comes first: narrowing a double beyond float's range is
    // undefined.
    const bool isFloat = std::abs(v) <= static_cast<double>(std::numeric_limits<float>::max()) &&
                         static_cast<double>(static_cast<float>(v)) == v;
    const Decimal d = isFloat ? shortestDecimal(static_cast<float>(v)) : shortestDecimal(v);

    // The digits of |v| * 10^decimals, rounded half away from zero on the
    // first digit dropped.
    const int kept = d.exponent + decimals + 1;
    std::string units;
    bool roundUp = false;
    // `kept` counts the digits that survive. 2.45 to one decimal has digits "245" and exponent 0,
    // so 2 are kept: "24", and the dropped 5 rounds it up to "25". At exactly 0 the first digit is
    // itself the first one dropped, so 0.05 to one decimal rounds up to 0.1; below 0 the value is
    // too small to round up.
    if (kept <= 0) {
        roundUp = kept == 0 && d.digits[0] >= '5';
    } else {
        const auto n = static_cast<size_t>(kept);
        units = d.digits.substr(0, std::min(n, d.digits.size()));
        units.append(n - units.size(), '0');
        roundUp = n < d.digits.size() && d.digits[n] >= '5';
    }
    // Adds one to the digit string, carrying through nines: 9.96 to one decimal keeps "99", which
    // turns to "00" and gains a leading 1, "100", shown as "10.0". An empty string becomes "1" the
    // same way.
    if (roundUp) {
        size_t i = units.size();
        while (i > 0 && units[i - 1] == '9') units[--i] = '0';
        if (i == 0) {
            units.insert(units.begin(), '1');
        } else {
            ++units[i - 1];
        }
    }

    const auto width = static_cast<size_t>(decimals) + 1;
    // Guarantees a digit before the point: "1" with two decimals is padded to "001" and shown as
    // "0.01".
    if (units.size() < width) units.insert(0, width - units.size(), '0');
    if (decimals > 0) units.insert(units.size() - static_cast<size_t>(decimals), 1, '.');

    // The sign is decided after rounding, because -0.04 to one decimal has only zeros left.
    const bool anyNonZero = units.find_first_of("123456789") != std::string::npos;
    return (d.negative && anyNonZero) ? "-" + units : units;
}

std::string f1(double v) { return fixed(v, 1); }

std::string d2(int v) {
    // Widened before negating, since the smallest int has no positive counterpart in int.
    const int64_t wide = v;
    std::string digits = std::to_string(wide < 0 ? -wide : wide);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return wide < 0 ? "-" + digits : digits;
}

int roundHalfEven(double v) {
    double r = std::floor(v);
    const double diff = v - r;  // exact: r is v with its fraction removed
    // On a tie, only an odd floor moves up: 2.5 stays at 2, 3.5 goes to 4, and -2.5 has floor -3
    // and goes to -2. For NaN and the infinities `diff` is NaN, so both tests fail and saturate()
    // settles the result.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return saturate(r);
}

int roundHalfAwayFromZero(double v) { return saturate(std::round(v)); }

DateTime DateTime::now() {
    const std::time_t seconds = DeviceClock::Clock::to_time_t(DeviceClock::now());
    // Both calls fill this caller-owned struct, unlike std::localtime, which returns shared
    // storage. Their argument orders are opposite.
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second is shown as the last ordinary second of its minute.
    t.second = std::min(local.tm_sec, 59);
    return t;
}

double secondsBetween(const DateTime& a, const DateTime& b) {
    return static_cast<double>(toSeconds(b) - toSeconds(a));
}

DateTime addSeconds(const DateTime& t, double seconds) {
    if (!std::isfinite(seconds)) return t;
    // The span std::chrono::year can hold.
    static const int64_t kEarliest = toSeconds(DateTime{-32767, 1, 1, 0, 0, 0});
    static const int64_t kLatest = toSeconds(DateTime{32767, 12, 31, 23, 59, 59});
    // The sum is compared with the limits as a double, because a huge finite `seconds` would not
    // fit int64_t. toSeconds is whole, so flooring `seconds` alone equals flooring the sum.
    const double target = static_cast<double>(toSeconds(t)) + std::floor(seconds);
    if (target <= static_cast<double>(kEarliest)) return fromSeconds(kEarliest);
    if (target >= static_cast<double>(kLatest)) return fromSeconds(kLatest);
    return fromSeconds(static_cast<int64_t>(target));
}

std::string generalText(const DateTime& t) {
    return custom(t, "MM/dd/yyyy HH:mm:ss");
}

std::optional<DateTime> parseGeneral(std::string_view s) {
    // No text fits both layouts: in a year-first text the month field takes two digits of the year
    // and then finds a digit where '/' must be.
    if (auto t = readMonthFirst(s)) return t;
    return readYearFirst(s);
}

std::string custom(const DateTime& t, std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() + 8);
    size_t i = 0;
    while (i < pattern.size()) {
        const std::string_view rest = pattern.substr(i);
        if (rest.starts_with("yyyy")) {
            appendPadded(out, t.year, 4);
            i += 4;
            continue;
        }
        // Tokens are case-sensitive, which is what separates MM (month) from mm (minute). No two
        // can match at the same position, so their order here is free.
        const std::pair<std::string_view, int> twoDigit[] = {
            {"MM", t.month}, {"dd", t.day}, {"HH", t.hour}, {"mm", t.minute}, {"ss", t.second}};
        bool matched = false;
        for (const auto& [token, value] : twoDigit) {
            if (rest.starts_with(token)) {
                appendPadded(out, value, 2);
                i += 2;
                matched = true;
                break;
            }
        }
        // A lone "M" or a fifth "y" matches no token and is copied. Output is never scanned again,
        // so inserted digits cannot form tokens.
        if (!matched) out += pattern[i++];
    }
    return out;
}

}  // namespace platform::text
