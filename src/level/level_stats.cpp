/*
 * Fills the table of point targets when a point level wakes, and runs a timed warning buzzer whose
 * delayed calls go by name, so each string given to invoke must match an operation registered at
 * the end.
 */
#include "level/level_stats.h"

#include "platform/audio/audio.h"
#include "progress/game_modes.h"

using namespace platform;

// Entry i comes to 500 + 200 * i: 500, 700, 900, up to 20300 at entry 99. A short table is logged
// but still filled as far as it goes; entries past the first 100 are left as they were.
void LevelStats::fillPointTable(std::vector<int>& table) {
    if (table.size() < static_cast<size_t>(kPointTableSize)) {
        Log::error("level data: the points table holds " + std::to_string(table.size()) + " entries, it needs " +
                   std::to_string(kPointTableSize));
        // An empty table has no entry 0, so it must leave before the first write.
        if (table.empty()) return;
    }
    table[0] = 500;
    const size_t end = std::min(table.size(), static_cast<size_t>(kPointTableSize));
    for (size_t i = 1; i < end; ++i) table[i] = table[i - 1] + 200;
}

void LevelStats::onAwake() {
    // In other modes the table keeps the values it already holds.
    if (progress::storedMode() == progress::kPoint) fillPointTable(points_to_clear);
    if (Image_To_Open) Image_To_Open->setActive(true);
}

void LevelStats::buzzer() {
    if (warning_buzzer) warning_buzzer->setActive(true);
    if (buzzer_audio_source) buzzer_audio_source->playOneShot(warning_buzzer_sound);
    // A second call restarts the five seconds: buzzed at 0 s and again at 3 s, the warning is
    // hidden at 8 s, not 5 s.
    cancelInvoke("off_buzzer");
    invoke("off_buzzer", 5.0f);
}

void LevelStats::off_buzzer() {
    if (warning_buzzer) warning_buzzer->setActive(false);
}

// The delayed call lands on spawn_new_enmy, whose body is empty, so nothing is placed.
void LevelStats::spawn_new_enemy1() { invoke("spawn_new_enmy", 5.0f); }

MECHDRIVE_CLASS(LevelStats) {
    cls.field("objectives", &LevelStats::objectives)
        .field("spawnPoints", &LevelStats::spawnPoints)
        .field("missionText", &LevelStats::missionText)
        .field("time_", &LevelStats::time_)
        .field("reward", &LevelStats::reward)
        .field("M_Index", &LevelStats::M_Index)
        .field("points_to_clear", &LevelStats::points_to_clear)
        .field("Image_To_Open", &LevelStats::Image_To_Open)
        .field("croco_points", &LevelStats::croco_points)
        .field("tank_points", &LevelStats::tank_points)
        .field("flying_path", &LevelStats::flying_path)
        .field("warning_buzzer", &LevelStats::warning_buzzer)
        .field("warning_buzzer_sound", &LevelStats::warning_buzzer_sound)
        .field("buzzer_audio_source", &LevelStats::buzzer_audio_source)
        .op("buzzer", &LevelStats::buzzer)
        .op("off_buzzer", &LevelStats::off_buzzer)
        .op("spawn_new_enemy1", &LevelStats::spawn_new_enemy1)
        .op("spawn_new_enmy", &LevelStats::spawn_new_enmy)
        .op("spawn_ground_enemy", &LevelStats::spawn_ground_enemy)
        .op("spawn_any_enemy", &LevelStats::spawn_any_enemy)
        .op("spawn_fly_enemy", &LevelStats::spawn_fly_enemy)
        .op("spawn_ground_single_enemy", &LevelStats::spawn_ground_single_enemy);
}
