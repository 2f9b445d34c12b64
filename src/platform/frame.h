#pragma once

#include <cstdint>

namespace platform {

// What a hook learns about time. In a physics step `dt` is the fixed step.
struct Frame {
    float dt = 0.0f;        // game (scaled) seconds since the last frame or step
    float realDt = 0.0f;    // real (unscaled) seconds
    double time = 0.0;      // game clock
    double realTime = 0.0;  // real clock
    float timeScale = 1.0f;
    uint64_t frameCount = 0;
};

}  // namespace platform
