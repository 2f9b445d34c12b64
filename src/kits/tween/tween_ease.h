#pragma once

#include <optional>
#include <string_view>

namespace kits {

enum class EaseType {
    Linear,
    EaseInQuad, EaseOutQuad, EaseInOutQuad,
    EaseInCubic, EaseOutCubic, EaseInOutCubic,
    EaseInQuart, EaseOutQuart, EaseInOutQuart,
    EaseInSine, EaseOutSine, EaseInOutSine,
    EaseInExpo, EaseOutExpo, EaseInOutExpo,
    EaseInCirc, EaseOutCirc, EaseInOutCirc,
    EaseInBack, EaseOutBack, EaseInOutBack,
    EaseInBounce, EaseOutBounce, EaseInOutBounce,
    EaseInElastic, EaseOutElastic, EaseInOutElastic,
};

enum class LoopType { None, Loop, PingPong };

// The eased share of the way at share t of the time (t held to 0..1): 0 at
// 0 and 1 at 1 for every curve; back and elastic overshoot on the way.
float ease(EaseType type, float t);

// Names as the designers write them ("easeInOutSine", "linear", "pingPong"),
// in any case; nothing for a name that is not one.
std::optional<EaseType> parseEase(std::string_view name);
std::optional<LoopType> parseLoop(std::string_view name);
std::string_view easeName(EaseType type);
std::string_view loopName(LoopType type);

}  // namespace kits
