/*
 * Plays one clip at a time on an object and its children. Starting a clip copies it into m_active,
 * rewinds the clock and writes the first pose; after that the animation pass calls animate, which
 * picks scaled or real time and hands it to update. Update moves the clock on and poses every
 * track at the new time, wrapping a looping clip and ending any other on its last pose. The player
 * takes part in that pass only between onEnable and onDisable.
 */
#include "platform/animation/clip_player.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace platform {

// Names stay unique: a second clip of the same name replaces the first. A clip already running
// plays on unchanged, since m_active is a copy.
void ClipPlayer::addClip(AnimClip c) {
    for (auto& existing : m_clips) {
        if (existing.name == c.name) {
            existing = std::move(c);
            return;
        }
    }
    m_clips.push_back(std::move(c));
}

const AnimClip* ClipPlayer::find(std::string_view name) const {
    for (const auto& c : m_clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

bool ClipPlayer::hasClip(std::string_view name) const { return find(name) || anim::isBuiltIn(name); }

bool ClipPlayer::play(std::string_view name) {
    // Added clips are looked up first, so one named "popup" hides the built-in of that name.
    if (const AnimClip* c = find(name)) {
        m_active = *c;
    } else if (anim::isBuiltIn(name)) {
        m_active = anim::builtIn(name, object());
    } else {
        Log::warning("animation on \"" + object().name() + "\": no clip \"" + std::string(name) + "\"");
        return false;
    }
    m_time = 0.0f;
    playing = true;
    current = m_active.name;
    // The first pose shows at once, so a popup never flashes at full size for a frame.
    pose(0.0f);
    return true;
}

void ClipPlayer::stop() {
    playing = false;
    current.clear();
}

float ClipPlayer::clipLength(std::string_view name) const {
    if (const AnimClip* c = find(name)) return c->length;
    if (anim::isBuiltIn(name)) return anim::builtIn(name, object()).length;
    Log::warning("animation on \"" + object().name() + "\": no clip \"" + std::string(name) + "\"");
    return 0.0f;
}

void ClipPlayer::pose(float t) {
    for (const auto& track : m_active.tracks) {
        // An empty target means the player's own object; a track whose child is not found is
        // skipped.
        Object* target = track.target.empty() ? &object() : object().findChild(track.target);
        if (target) anim::write(*target, track.property, anim::toStored(track.property, track.sample(t)));
    }
}

void ClipPlayer::update(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!playing || !(seconds > 0.0f) || !isActiveAndEnabled()) return;
    // A negative speed counts as 0 and holds the pose; clips do not run backwards.
    m_time += seconds * std::max(speed, 0.0f);
    const float length = m_active.length;
    if (m_active.loop && length > 0.0f) {
        // m_time itself is not wrapped: at 5 s into a 2 s loop the pose is taken at 1 s, while
        // time() still gives 5.
        pose(std::fmod(m_time, length));
        return;
    }
    if (m_time >= length) {
        // A long frame may overshoot the end, so the last pose is taken at exactly the clip's
        // length.
        pose(length);
        stop();
        return;
    }
    pose(m_time);
}

void ClipPlayer::animate(const Frame& frame) {
    update(updateMode == AnimUpdateMode::UnscaledTime ? frame.realDt : frame.dt);
}

void ClipPlayer::onStart() {
    if (playAutomatically && !clip.empty()) play(clip);
}
void ClipPlayer::onEnable() { AnimationSystem::of(scene().engine()).add(*this, *this); }
void ClipPlayer::onDisable() {
    // Looks the system up without creating one, as there is nothing to leave if it does not exist.
    if (auto* sys = scene().engine().findSystem<AnimationSystem>()) sys->remove(*this);
}
// The system holds a plain pointer to this player, so it must be gone by now; removing it a second
// time finds no entry and does nothing.
void ClipPlayer::onDestroy() { onDisable(); }

// Scenario files and content know the player as "Animation".
MECHDRIVE_CLASS_NAMED(ClipPlayer, "Animation") {
    cls.field("isPlaying", &ClipPlayer::playing)
        .field("current", &ClipPlayer::current)
        .field("clip", &ClipPlayer::clip)
        .field("playAutomatically", &ClipPlayer::playAutomatically)
        .field("speed", &ClipPlayer::speed)
        .op("Play", &ClipPlayer::play)
        .op("Stop", &ClipPlayer::stop)
        .op("IsPlaying", [](const ClipPlayer& p, std::string_view name) { return p.isPlaying(name); });
}

}  // namespace platform
