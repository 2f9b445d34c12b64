/*
 * Writes the level's time as m:ss into a label once a frame and shows or hides the row around it.
 * The timer's own figures are used while it runs or once it has expired; while it is stopped, the
 * level's limit stands in.
 */
#include "content/gameplay/clock_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level/game_manager.h"
#include "level/level_stats.h"
#include "level/timer.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/widgets.h"

using namespace platform;

std::string ClockText::format(float minutes, float seconds) {
    const int m = std::max(0, static_cast<int>(minutes));
    // Seconds are held to 0–59 without a carry, so 75 reads as 59, not as another minute.
    const int s = std::clamp(static_cast<int>(seconds), 0, 59);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", m, s);
    return buffer;
}

std::string ClockText::format(float timeLeft) {
    // The negated test also sends NaN here, ahead of the integer casts.
    if (!(timeLeft > 0.0f)) return format(0.0f, 0.0f);
    // 125.7 splits into 2 and 5, giving 2:05.
    return format(std::floor(timeLeft / 60.0f), std::floor(std::fmod(timeLeft, 60.0f)));
}

void ClockText::onFrame(const Frame&) {
    const Timer* timer = Timer::instance.get();
    const GameManager* manager = GameManager::instance.get();
    const LevelStats* stats = manager ? manager->levelStats.get() : nullptr;
    const bool timed = stats && stats->time_ > 0.0f;
    for (const Ref<Object>& part : row) {
        if (Object* o = part.get(); o && o->activeSelf() != timed) o->setActive(timed);
    }
    Text* text = label.get();
    if (!text || !timer) return;
    if (!timer->stop || timer->expired) {
        text->text = format(timer->minutes, timer->seconds);
        return;
    }
    // Waiting for the start: the level's own limit, which the clock will count down from.
    text->text = format(stats ? stats->time_ : timer->timeLeft);
}

MECHDRIVE_CLASS(ClockText) { cls.field("label", &ClockText::label).field("row", &ClockText::row); }
