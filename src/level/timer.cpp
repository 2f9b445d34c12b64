/*
 * Counts down while stop is false, splitting the time left into minutes and seconds, and calls the
 * manager's TimeUp once at the end. StartTimer rearms it.
 */
#include "level/timer.h"

#include <cmath>

#include "level/game_manager.h"
#include "level/level_stats.h"

using namespace platform;

Ref<Timer> Timer::instance;

void Timer::StartTimer(float from) {
    if (timeSlider) {
        const GameManager* manager = GameManager::instance.get();
        // The bar is scaled to the level's full time, so restarting with 60 on a 300-second level
        // fills a fifth of it.
        timeSlider->maxValue = manager && manager->levelStats ? manager->levelStats->time_ : from;
    }
    stop = false;
    expired = false;
    timeLeft = totalTime = from;
}

void Timer::onFrame(const Frame& frame) {
    if (stop) return;
    timeLeft -= frame.dt;
    minutes = std::floor(timeLeft / 60.0f);
    seconds = std::min(std::floor(std::fmod(timeLeft, 60.0f)), 59.0f);
    if (timeSlider) timeSlider->value = timeLeft;
    // Minutes floors to -1 once timeLeft is below zero; exactly 0 still counts as running.
    if (minutes >= 0.0f) return;
    minutes = seconds = 0.0f;
    // Set before TimeUp, so a StartTimer made during that call is not undone.
    stop = true;
    expired = true;
    if (GameManager::instance) GameManager::instance->TimeUp();
}

MECHDRIVE_CLASS(Timer) {
    cls.instance(&Timer::instance)
        .field("timeLeft", &Timer::timeLeft)
        .field("stop", &Timer::stop)
        .field("timeSlider", &Timer::timeSlider)
        .field("minutes", &Timer::minutes)
        .field("seconds", &Timer::seconds)
        .field("totalTime", &Timer::totalTime)
        .field("expired", &Timer::expired)
        .op("StartTimer", &Timer::StartTimer);
}
