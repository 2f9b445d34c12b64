#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/clip.h"
#include "platform/animation/system.h"
#include "platform/component.h"

namespace platform {

// A clip player: named clips played one at a time, no state machine.
// Besides the clips added to it, it knows "popup", "fade_in" and "fade_out"
// (see anim::builtIn), which UI panels and pickups use without any setup.
// A clip that does not loop ends on its last pose and stops playing.
class ClipPlayer : public Behaviour, public Animated {
public:
    std::string clip;                 // played on start with playAutomatically
    bool playAutomatically = false;
    float speed = 1.0f;
    AnimUpdateMode updateMode = AnimUpdateMode::Normal;  // menus animate while the game is paused
    // Mirrors for scripts: whether a clip is playing, and which.
    bool playing = false;
    std::string current;

    void addClip(AnimClip clip);
    bool hasClip(std::string_view name) const;
    // Starts `name` from its beginning (a clip already playing restarts);
    // false and a warning for an unknown clip.
    bool play(std::string_view name);
    bool isPlaying(std::string_view name) const { return playing && current == name; }
    bool isPlaying() const { return playing; }
    // Stops where it is; the pose stays as it was last drawn.
    void stop();
    // Seconds; 0 (and a warning) for an unknown clip.
    float clipLength(std::string_view name) const;
    float time() const { return m_time; }
    void update(float seconds);

protected:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void animate(const Frame& frame) override;

private:
    const AnimClip* find(std::string_view name) const;
    void pose(float t);

    std::vector<AnimClip> m_clips;
    AnimClip m_active;  // a copy: built-in clips are made for this object when played
    float m_time = 0.0f;
};

}  // namespace platform
