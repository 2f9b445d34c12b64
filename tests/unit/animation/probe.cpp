/*
 * Probe operations that act on an Animator beside the probe, and the registration that lets them
 * be called by name.
 */
#include "platform/registry.h"
#include "unit/animation/animation_fixture.h"

namespace mdtest {

void AnimProbe::Leap() {
    // The note comes first, so the call is recorded even when the object has no Animator.
    note("leap");
    if (auto* a = object().getComponent<platform::Animator>()) a->play(leapTo);
}
void AnimProbe::Mute() {
    note("mute");
    if (auto* a = object().getComponent<platform::Animator>()) a->setEnabled(false);
}

}  // namespace mdtest

using mdtest::AnimProbe;
MECHDRIVE_CLASS_NAMED(AnimProbe, "TestAnimProbe") {
    cls.field("hits", &AnimProbe::hits)
        .op("Hit", &AnimProbe::Hit)
        .op("HitWith", &AnimProbe::HitWith)
        .op("Leap", &AnimProbe::Leap)
        .op("Mute", &AnimProbe::Mute)
        .op("Vanish", &AnimProbe::Vanish);
}
