/*
 * Turns a career level into a fight against one horde. The stored mode and its flags pick the
 * horde, the horde and level number set a kill count, and the copied level has its objectives
 * replaced by that many kill steps. The look is separate and only recolours the sky, fog and sun.
 * Horde::None passes through without effect: no kills, an unchanged copy of the level, an
 * untouched sky.
 */
#include "content/gameplay/horde_levels.h"

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "platform/render/components.h"
#include "progress/game_modes.h"

using namespace platform;

namespace content {

namespace {

constexpr float kShortestClock = 120.0f;
constexpr float kSecondsPerKill = 12.0f;

}  // namespace

// Outside the career mode the flags are not even read, so a flag left set cannot turn another mode
// into a horde fight.
Horde storedHorde() {
    if (progress::storedMode() != progress::kCareer) return Horde::None;
    // Zombie is asked before titan, as the unlock keys are.
    if (progress::zombieMode()) return Horde::Zombies;
    if (progress::titanMode()) return Horde::Titans;
    return Horde::None;
}

int hordeKills(Horde horde, int level) {
    // A negative level counts as 0. Level 10 gives 8 + 2 = 10 zombies or 3 + 1 = 4 titans.
    const int l = std::max(0, level);
    switch (horde) {
        case Horde::Zombies: return 8 + l / 4;
        case Horde::Titans: return 3 + l / 10;
        case Horde::None: break;
    }
    return 0;
}

LevelData hordeLevel(const LevelData& career, int level, Horde horde) {
    LevelData d = career;
    const int kills = hordeKills(horde, level);
    if (kills <= 0) return d;
    std::vector<glm::vec3> places;
    for (const ObjectiveData& o : career.objectives) places.push_back(o.position);
    if (places.empty() && !career.spawnPoints.empty()) places.push_back(career.spawnPoints[0].position);
    // The origin is the last resort: the loop below takes a remainder by places.size(), which must
    // not be zero.
    if (places.empty()) places.emplace_back(0.0f);
    d.objectives.clear();
    for (int i = 0; i < kills; ++i) {
        ObjectiveData o;
        o.kind = "kill";
        o.position = places[static_cast<size_t>(i) % places.size()];
        d.objectives.push_back(o);
    }
    // The longest of the three wins. Eight zombies come to 96 s, so the 120 s floor holds; twenty
    // need 240 s.
    d.time = std::max({career.time, kShortestClock, kSecondsPerKill * static_cast<float>(kills)});
    const std::string n = std::to_string(kills);
    d.missionText = horde == Horde::Zombies
                        ? "The dead walk these streets. Put down " + n + " zombies before the clock runs out, and keep out of their reach."
                        : "Titan spiders have taken the city. Bring down " + n + " of them; their cannons reach far, so keep moving.";
    return d;
}

void applyHordeLook(Sky& sky, Object* sun, Horde horde) {
    if (horde == Horde::None) return;
    sky.material = "Custom";
    if (horde == Horde::Zombies) {
        // A sick green dusk and a thick fog the dead walk out of.
        sky.topColor = {0.16f, 0.2f, 0.16f};
        sky.horizonColor = {0.42f, 0.5f, 0.36f};
        sky.groundColor = {0.3f, 0.33f, 0.27f};
        sky.ambientColor = {0.36f, 0.42f, 0.34f};
        sky.fogDensity = 0.012f;
        sky.fogColor = {0.38f, 0.45f, 0.33f, 1.0f};
    } else {
        // Dust and smoke: a burnt orange haze over the titans.
        sky.topColor = {0.3f, 0.18f, 0.1f};
        sky.horizonColor = {0.78f, 0.5f, 0.28f};
        sky.groundColor = {0.4f, 0.3f, 0.22f};
        sky.ambientColor = {0.5f, 0.4f, 0.32f};
        sky.fogDensity = 0.008f;
        sky.fogColor = {0.7f, 0.46f, 0.28f, 1.0f};
    }
    if (!sun) return;
    if (auto* light = sun->getComponent<Light>()) {
        if (horde == Horde::Zombies) light->setColor(0.7f, 0.8f, 0.62f);
        else light->setColor(1.0f, 0.72f, 0.45f);
        light->intensity = horde == Horde::Zombies ? 0.75f : 0.9f;
    }
}

}  // namespace content
