#include <algorithm>
#include <limits>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/time.h"

// The clocks as a class scripts and the inspector can read by name
// (`expect field Time timeScale == 0`, `set Time timeScale 0`).
namespace {

// The clocks of the engine of this run; none between runs, where reads give
// the values of a fresh clock and writes do nothing.
platform::Time* clocks() {
    platform::Engine* e = platform::Engine::current();
    return e ? &e->time() : nullptr;
}

void setTimeScale(float scale) {
    if (auto* t = clocks()) t->setTimeScale(scale);
}

}  // namespace

MECHDRIVE_CLASS_NAMED(platform::Time, "Time") {
    using platform::Time;
    cls.staticProperty("timeScale", [] { return clocks() ? clocks()->timeScale() : 1.0f; }, &setTimeScale)
        .staticProperty("time", [] { return clocks() ? static_cast<float>(clocks()->gameTime()) : 0.0f; })
        .staticProperty("unscaledTime", [] { return clocks() ? static_cast<float>(clocks()->realTime()) : 0.0f; })
        .staticProperty("deltaTime", [] { return clocks() ? clocks()->deltaTime() : 0.0f; })
        .staticProperty("unscaledDeltaTime", [] { return clocks() ? clocks()->realDeltaTime() : 0.0f; })
        .staticProperty("frameCount", [] {
            // Scripts read whole numbers as int: a count past its range reads as the largest one.
            const uint64_t n = clocks() ? clocks()->frameCount() : 0;
            return static_cast<int>(std::min<uint64_t>(n, std::numeric_limits<int>::max()));
        })
        .staticProperty("timeSinceSceneLoad",
                        [] { return clocks() ? static_cast<float>(clocks()->timeSinceSceneLoad()) : 0.0f; })
        .staticProperty("fixedDeltaTime", [] { return Time::kFixedStep; })
        .op("SetTimeScale", &setTimeScale);
}
