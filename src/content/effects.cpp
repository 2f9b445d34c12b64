/*
 * Copies a plain effect description onto an object as a new particle system, and derives burst
 * variants of a description without changing the original.
 */
#include "content/effects.h"

using namespace platform;

namespace content {

Effect Effect::burst(int count) const {
    Effect e = *this;
    // Spreads the count over the duration, which must not be zero: 30 over 0.5 gives a rate of 60,
    // with a cap of 60.
    e.emissionRate = static_cast<float>(count) / duration;
    e.maxParticles = count * 2;
    return e;
}

ParticleSystem& addEffect(Object& o, const Effect& effect) {
    auto& p = o.addComponent<ParticleSystem>();
    p.startColor = effect.startColor;
    p.endColor = effect.endColor;
    p.startSpeed = effect.startSpeed;
    p.startSize = effect.startSize;
    p.startLifetime = effect.startLifetime;
    p.spread = effect.spread;
    p.gravity = effect.gravity;
    p.duration = effect.duration;
    p.emissionRate = effect.emissionRate;
    p.maxParticles = effect.maxParticles;
    p.playOnAwake = effect.playOnAwake;
    return p;
}

}  // namespace content
