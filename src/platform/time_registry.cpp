#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/time.h"

// The clocks as a class scripts and the inspector can read by name
// (`expect field Time timeScale == 0`, `set Time timeScale 0`).
namespace {

platform::Time* clocks() {
    platform::Engine* e = platform::Engine::current();
    return e ? &e->time() : nullptr;
}

float timeScale() { return clocks() ? clocks()->timeScale() : 1.0f; }
void setTimeScale(float scale) {
    if (auto* t = clocks()) t->setTimeScale(scale);
}
float gameTime() { return clocks() ? static_cast<float>(clocks()->gameTime()) : 0.0f; }
float realTime() { return clocks() ? static_cast<float>(clocks()->realTime()) : 0.0f; }
float deltaTime() { return clocks() ? clocks()->deltaTime() : 0.0f; }
float realDeltaTime() { return clocks() ? clocks()->realDeltaTime() : 0.0f; }
int frameCount() { return clocks() ? static_cast<int>(clocks()->frameCount()) : 0; }
float sinceSceneLoad() { return clocks() ? static_cast<float>(clocks()->timeSinceSceneLoad()) : 0.0f; }
float fixedStep() { return platform::Time::kFixedStep; }

}  // namespace

MECHDRIVE_CLASS_NAMED(platform::Time, "Time") {
    cls.staticProperty("timeScale", &timeScale, &setTimeScale)
        .staticProperty("time", &gameTime)
        .staticProperty("unscaledTime", &realTime)
        .staticProperty("deltaTime", &deltaTime)
        .staticProperty("unscaledDeltaTime", &realDeltaTime)
        .staticProperty("frameCount", &frameCount)
        .staticProperty("timeSinceSceneLoad", &sinceSceneLoad)
        .staticProperty("fixedDeltaTime", &fixedStep)
        .op("SetTimeScale", &setTimeScale);
}
