#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "kits/tween/tween_ease.h"
#include "platform/component.h"

namespace platform {
class Object;
}

namespace kits {

// The settings of one tween by key; keys match without regard to case and a
// key set twice keeps its last value.
class TweenArgs {
public:
    using Value = std::variant<float, glm::vec3, bool, std::string>;

    TweenArgs& set(std::string_view key, Value value);
    bool has(std::string_view key) const;
    const Value* find(std::string_view key) const;
    // The value under `key` read as the type asked for; `fallback` when the
    // key is absent or holds another type.
    float number(std::string_view key, float fallback = 0.0f) const;
    glm::vec3 vector(std::string_view key, glm::vec3 fallback) const;
    bool flag(std::string_view key, bool fallback = false) const;
    std::string text(std::string_view key, std::string fallback = {}) const;
    const std::vector<std::pair<std::string, Value>>& entries() const { return m_entries; }

private:
    std::vector<std::pair<std::string, Value>> m_entries;
};

// One tween playing on its object, in game time: after `delay` it takes the
// object from where it then stands to `to` over `duration` along `easeType`,
// then stops (none), starts again from the same start (loop) or goes back
// and forth (pingPong). A finished tween leaves its object.
class Tween : public platform::Behaviour {
public:
    enum class Kind { Move, Rotate, Scale };

    Kind kind = Kind::Move;
    glm::vec3 to{0.0f};
    // Rotations change only the axes their keys named (x 1, y 2, z 4).
    int axes = 7;
    float duration = 1.0f;
    float speed = 0.0f;  // used for the duration when that is 0
    float delay = 0.0f;
    EaseType easeType = EaseType::EaseOutExpo;
    LoopType loopType = LoopType::None;
    bool isLocal = false;

    // Read back.
    glm::vec3 from{0.0f};
    float elapsed = 0.0f;  // since the delay ended
    bool started = false;
    bool finished = false;

    // Start a tween on `target` from `args` ("position", "rotation" or an
    // axis key, "scale"); null, with one log line naming the object, when the
    // target value is missing.
    static Tween* move(platform::Object& target, const TweenArgs& args);
    static Tween* rotate(platform::Object& target, const TweenArgs& args);
    static Tween* scale(platform::Object& target, const TweenArgs& args);
    // Ends every tween on `target`, leaving it where it stands.
    static void stopAll(platform::Object& target);
    static int countOn(const platform::Object& target);

    void stop();

protected:
    void onFrame(const platform::Frame& frame) override;

private:
    static Tween& begin(platform::Object& target, Kind kind, const TweenArgs& args);
    glm::vec3 current() const;
    void apply(const glm::vec3& value);
    void takeStart();
    float m_waited = 0.0f;
};

}  // namespace kits
