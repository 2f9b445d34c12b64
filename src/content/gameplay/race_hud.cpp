/*
 * Polls the race manager on enable and again each frame, and writes place, lap and clock into
 * whichever text widgets are wired up. The panel is settled first, so it is shown or hidden even
 * without a race or a player; the rest then needs both.
 */
#include "content/gameplay/race_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kits/minimap/minimap.h"
#include "kits/racing/race_manager.h"
#include "level/game_manager.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/widgets.h"

using namespace platform;

// Works in whole tenths, rounded down, so the seconds never show 60: 83.47 gives 834 tenths, then
// 834 / 600 = 1, 83 % 60 = 23 and 834 % 10 = 4, which reads 1:23.4.
std::string RaceHud::format(float seconds) {
    const int tenths = seconds > 0.0f ? static_cast<int>(std::floor(seconds * 10.0f)) : 0;
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return buffer;
}

void RaceHud::refresh() {
    const kits::RaceManager* race = kits::RaceManager::instance.get();
    const kits::Racer* me = race ? race->player() : nullptr;
    const GameManager* gm = GameManager::instance.get();
    const bool over = (race && race->raceEnded) || (gm && gm->gameOver);
    if (Object* p = panel.get(); p && p->activeSelf() == over) p->setActive(!over);
    if (!race || !me) return;
    if (kits::Minimap* m = map.get(); m && m->target.get() != &me->object()) m->setTarget(&me->object());
    const int racers = static_cast<int>(race->standings().size());
    if (Text* t = position.get()) t->text = std::to_string(me->finished ? me->finishPlace : me->rank) + "/" + std::to_string(racers);
    if (Text* t = lap.get()) {
        // With 3 laps, lap 0 shows 1/3 and lap 3 stays at 3/3; std::clamp needs `laps` to be at
        // least 1.
        t->text = me->finished ? std::string("Home")
                               : std::to_string(std::clamp(me->lap + 1, 1, race->laps)) + "/" + std::to_string(race->laps);
    }
    if (Text* t = clock.get()) t->text = format(me->finished ? me->finishTime : race->raceTime);
}

MECHDRIVE_CLASS(RaceHud) {
    cls.field("position", &RaceHud::position)
        .field("lap", &RaceHud::lap)
        .field("clock", &RaceHud::clock)
        .field("panel", &RaceHud::panel)
        .field("map", &RaceHud::map)
        .op("Refresh", &RaceHud::refresh);
}
