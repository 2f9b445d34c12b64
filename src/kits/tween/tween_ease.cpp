/*
 * Turns a share of time into an eased share of the way, and translates curve and loop names to and
 * from their enum values. Each curve family is written once as an "in" curve, and `out` and
 * `inOut` derive the other two forms from it. `ease` cleans its input and settles both ends first,
 * so the curves only have to be right in between. The parse and name functions read the same two
 * tables, so a name and its value stay paired in both directions.
 */
#include "kits/tween/tween_ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <utility>

namespace kits {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float bounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// An "in" curve f gives its "out" and "in-out" forms by symmetry.
template <class F>
float out(F f, float t) { return 1.0f - f(1.0f - t); }
// Plays f at double speed to the midpoint, then its mirror image. With quad, t = 0.75 gives 1 -
// 0.5 * 0.25 = 0.875. The halves join at 0.5 only because f(1) is 1, which a new curve must keep.
template <class F>
float inOut(F f, float t) { return t < 0.5f ? 0.5f * f(2.0f * t) : 1.0f - 0.5f * f(2.0f - 2.0f * t); }

float quad(float t) { return t * t; }
float cubic(float t) { return t * t * t; }
float quart(float t) { return t * t * t * t; }
float sine(float t) { return 1.0f - std::cos(t * kPi * 0.5f); }
// The power alone gives about 0.001 at t = 0, so zero is returned outright.
float expo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
// Rounding could push 1 - t * t below zero, and the square root would then be NaN.
float circ(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
// Negative until t passes s / (s + 1), about 0.63, which makes the pull backwards: at t = 0.5 it
// returns about -0.088.
float back(float t) { constexpr float s = 1.70158f; return t * t * ((s + 1.0f) * t - s); }
float bounce(float t) { return 1.0f - bounceOut(1.0f - t); }
// A sine of period 0.3 whose swing grows towards t = 1. The 1.075 shift puts the sine at -1 there,
// so the curve arrives at exactly the target.
float elastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.075f) * 2.0f * kPi / 0.3f);
}

// Keep the count in step with the rows: a row too few leaves a blank entry, which would match an
// empty name as Linear.
constexpr std::array<std::pair<EaseType, std::string_view>, 28> kEaseNames{{
    {EaseType::Linear, "linear"},
    {EaseType::EaseInQuad, "easeInQuad"}, {EaseType::EaseOutQuad, "easeOutQuad"}, {EaseType::EaseInOutQuad, "easeInOutQuad"},
    {EaseType::EaseInCubic, "easeInCubic"}, {EaseType::EaseOutCubic, "easeOutCubic"}, {EaseType::EaseInOutCubic, "easeInOutCubic"},
    {EaseType::EaseInQuart, "easeInQuart"}, {EaseType::EaseOutQuart, "easeOutQuart"}, {EaseType::EaseInOutQuart, "easeInOutQuart"},
    {EaseType::EaseInSine, "easeInSine"}, {EaseType::EaseOutSine, "easeOutSine"}, {EaseType::EaseInOutSine, "easeInOutSine"},
    {EaseType::EaseInExpo, "easeInExpo"}, {EaseType::EaseOutExpo, "easeOutExpo"}, {EaseType::EaseInOutExpo, "easeInOutExpo"},
    {EaseType::EaseInCirc, "easeInCirc"}, {EaseType::EaseOutCirc, "easeOutCirc"}, {EaseType::EaseInOutCirc, "easeInOutCirc"},
    {EaseType::EaseInBack, "easeInBack"}, {EaseType::EaseOutBack, "easeOutBack"}, {EaseType::EaseInOutBack, "easeInOutBack"},
    {EaseType::EaseInBounce, "easeInBounce"}, {EaseType::EaseOutBounce, "easeOutBounce"}, {EaseType::EaseInOutBounce, "easeInOutBounce"},
    {EaseType::EaseInElastic, "easeInElastic"}, {EaseType::EaseOutElastic, "easeOutElastic"}, {EaseType::EaseInOutElastic, "easeInOutElastic"},
}};

constexpr std::array<std::pair<LoopType, std::string_view>, 3> kLoopNames{{
    {LoopType::None, "none"}, {LoopType::Loop, "loop"}, {LoopType::PingPong, "pingPong"},
}};

// The size test comes first because this form of std::equal reads as many characters from b as a
// has. The casts are needed since std::tolower is undefined for negative char values.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

float ease(EaseType type, float t) {
    // NaN and both infinities count as the start, so an infinite t gives 0, not 1.
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (type) {
        case EaseType::Linear: return t;
        case EaseType::EaseInQuad: return quad(t);
        case EaseType::EaseOutQuad: return out(quad, t);
        case EaseType::EaseInOutQuad: return inOut(quad, t);
        case EaseType::EaseInCubic: return cubic(t);
        case EaseType::EaseOutCubic: return out(cubic, t);
        case EaseType::EaseInOutCubic: return inOut(cubic, t);
        case EaseType::EaseInQuart: return quart(t);
        case EaseType::EaseOutQuart: return out(quart, t);
        case EaseType::EaseInOutQuart: return inOut(quart, t);
        case EaseType::EaseInSine: return sine(t);
        case EaseType::EaseOutSine: return out(sine, t);
        case EaseType::EaseInOutSine: return inOut(sine, t);
        case EaseType::EaseInExpo: return expo(t);
        case EaseType::EaseOutExpo: return out(expo, t);
        case EaseType::EaseInOutExpo: return inOut(expo, t);
        case EaseType::EaseInCirc: return circ(t);
        case EaseType::EaseOutCirc: return out(circ, t);
        case EaseType::EaseInOutCirc: return inOut(circ, t);
        case EaseType::EaseInBack: return back(t);
        case EaseType::EaseOutBack: return out(back, t);
        case EaseType::EaseInOutBack: return inOut(back, t);
        case EaseType::EaseInBounce: return bounce(t);
        case EaseType::EaseOutBounce: return out(bounce, t);
        case EaseType::EaseInOutBounce: return inOut(bounce, t);
        case EaseType::EaseInElastic: return elastic(t);
        case EaseType::EaseOutElastic: return out(elastic, t);
        case EaseType::EaseInOutElastic: return inOut(elastic, t);
    }
    // Reached only by a value outside the enum, which then moves linearly.
    return t;
}

// Spaces are not trimmed, so "linear " with a trailing space finds nothing.
std::optional<EaseType> parseEase(std::string_view name) {
    for (const auto& [type, text] : kEaseNames)
        if (sameText(text, name)) return type;
    return std::nullopt;
}

std::optional<LoopType> parseLoop(std::string_view name) {
    for (const auto& [type, text] : kLoopNames)
        if (sameText(text, name)) return type;
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view easeName(EaseType type) {
    for (const auto& [t, text] : kEaseNames)
        if (t == type) return text;
    return "linear";
}

std::string_view loopName(LoopType type) {
    for (const auto& [t, text] : kLoopNames)
        if (t == type) return text;
    return "none";
}

}  // namespace kits
