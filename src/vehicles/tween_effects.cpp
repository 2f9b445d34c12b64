/*
 * Turns fields set on two behaviours into calls on the tween kit. The generator acts once, at
 * start: it builds a fresh argument set for each slot, adds the value that slot's kind needs, and
 * starts the tween, with a sequence playing the sound alongside. The shuttle chains two moves
 * instead, the first booking _Update as a delayed call that starts the second. Settings that
 * cannot be used are logged with the object's name and skipped.
 */
#include "vehicles/tween_effects.h"

#include <algorithm>
#include <cctype>

#include "platform/audio/audio.h"
#include "platform/platform.h"

using namespace platform;

namespace {

std::string lowered(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Gathers what the three kinds of effect share. Ease and loop travel as names, not enum values.
kits::TweenArgs common(float time, kits::EaseType ease, kits::LoopType loop, float delay, bool isLocal) {
    kits::TweenArgs args;
    args.set("time", time)
        .set("easeType", std::string(kits::easeName(ease)))
        .set("loopType", std::string(kits::loopName(loop)))
        .set("delay", delay)
        .set("isLocal", isLocal);
    return args;
}

}  // namespace

void TweenEffectGenerator::onStart() {
    // Just the tweens go to target; the sound and the warnings use this behaviour's own object.
    Object& on = target ? *target : object();
    startEffect(effectType1, "effectType1", on);
    if (effectType1 != kNone)
        if (object().getComponent<AudioSource>()) startSequence(soundAfterDelay());
    startEffect(effectType2, "effectType2", on);
    startEffect(effectType3, "effectType3", on);
}

// The slots share time, ease, loop and delay, so they differ in kind alone. The field name is
// there for the warning, to say which slot holds the bad code.
void TweenEffectGenerator::startEffect(int code, const char* field, Object& on) {
    kits::TweenArgs args = common(time_, easeType, looptype, delay, isLocal);
    switch (code) {
        case kNone: return;
        case kMove:
            args.set("position", movePosition);
            kits::Tween::move(on, args);
            return;
        case kRotate: {
            // Lowercased for the check alone, so "Y" passes too; the argument below is named by
            // angle as it was written.
            const std::string key = lowered(angle);
            if (key != "x" && key != "y" && key != "z") {
                Log::warning("TweenEffectGenerator on \"" + object().name() + "\": angle \"" + angle +
                             "\" is not a rotation key (x, y or z); nothing turns");
                return;
            }
            args.set(angle, angleRotaion).set("speed", speed);
            kits::Tween::rotate(on, args);
            return;
        }
        case kScale:
            args.set("scale", scaleVector);
            kits::Tween::scale(on, args);
            return;
        default:
            Log::warning("TweenEffectGenerator on \"" + object().name() + "\": " + field + " " + std::to_string(code) +
                         " is no effect (0 none, 1 move, 2 rotate, 3 scale); that slot does nothing");
    }
}

Sequence TweenEffectGenerator::soundAfterDelay() {
    if (delay > 0.0f) co_await waitGame(delay);
    // Looked up again after the wait, since the source found in onStart may have been removed
    // meanwhile.
    if (auto* sound = object().getComponent<AudioSource>()) sound->play();
}

void TweenShuttleController::onEnable() {
    // Comes before the newpos check, so a return booked by an earlier trip is dropped even when
    // this one cannot start.
    cancelInvoke("_Update");
    if (!newpos) {
        Log::warning("TweenShuttleController on \"" + object().name() + "\": no newpos; it stays where it is");
        return;
    }
    kits::Tween::stopAll(object());
    kits::TweenArgs args;
    args.set("position", newpos->transform().position()).set("time", time_).set("easetype", std::string("linear"));
    kits::Tween::move(object(), args);
    // Booked for the moment the outward move ends. With time_ 2, the object arrives at 2 s, rests
    // until 2.2 s and is back at 4.2 s.
    invoke("_Update", time_);
}

// Without this, a return already booked could still start a move after disabling.
void TweenShuttleController::onDisable() { cancelInvoke("_Update"); }

// With no oldPos it returns before touching the tweens, so the object ends its outward move and
// stays there.
void TweenShuttleController::_Update() {
    if (!oldPos) {
        Log::warning("TweenShuttleController on \"" + object().name() + "\": no oldPos; it stays where it is");
        return;
    }
    kits::Tween::stopAll(object());
    kits::TweenArgs args;
    // The pause is the tween's own delay, so no second call has to be booked or cancelled.
    args.set("position", oldPos->transform().position())
        .set("time", time_)
        .set("delay", kPause)
        .set("easetype", std::string("linear"));
    kits::Tween::move(object(), args);
}

MECHDRIVE_CLASS(TweenEffectGenerator) {
    cls.field("target", &TweenEffectGenerator::target)
        .field("effectType1", &TweenEffectGenerator::effectType1)
        .field("effectType2", &TweenEffectGenerator::effectType2)
        .field("effectType3", &TweenEffectGenerator::effectType3)
        .field("movePosition", &TweenEffectGenerator::movePosition)
        .field("scaleVector", &TweenEffectGenerator::scaleVector)
        .field("angle", &TweenEffectGenerator::angle)
        .field("angleRotaion", &TweenEffectGenerator::angleRotaion)
        .field("speed", &TweenEffectGenerator::speed)
        .field("time_", &TweenEffectGenerator::time_)
        .field("delay", &TweenEffectGenerator::delay)
        .field("looptype", &TweenEffectGenerator::looptype)
        .field("easeType", &TweenEffectGenerator::easeType)
        .field("isLocal", &TweenEffectGenerator::isLocal);
}

// The op's name must stay equal to the string given to invoke and cancelInvoke.
MECHDRIVE_CLASS(TweenShuttleController) {
    cls.field("time_", &TweenShuttleController::time_)
        .field("oldPos", &TweenShuttleController::oldPos)
        .field("newpos", &TweenShuttleController::newpos)
        .op("_Update", &TweenShuttleController::_Update);
}
