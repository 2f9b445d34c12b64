#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {
class AudioSource;
}

// The data of one level, on its level object (which starts inactive): the
// objectives in order, where the robot starts, what the mission dialog types,
// the time limit, the reward and the enemy set. Point levels also fill their
// table of points to reach. Enemies themselves come from the enemy director.
class LevelStats final : public platform::Behaviour {
public:
    static constexpr int kPointTableSize = 100;

    std::vector<platform::Ref<platform::Object>> objectives;
    std::vector<platform::Ref<platform::Object>> spawnPoints;
    std::string missionText;
    float time_ = 0.0f;  // seconds
    int reward = 500;
    int M_Index = 0;
    std::vector<int> points_to_clear = std::vector<int>(kPointTableSize, 0);
    platform::Ref<platform::Object> Image_To_Open;
    platform::Ref<platform::Object> croco_points;
    platform::Ref<platform::Object> tank_points;
    std::vector<platform::Ref<platform::Object>> flying_path;
    platform::Ref<platform::Object> warning_buzzer;
    std::string warning_buzzer_sound;
    platform::Ref<platform::AudioSource> buzzer_audio_source;

    // 500 for level 0, 200 more for each level after it, for the first 100.
    static void fillPointTable(std::vector<int>& table);

    void buzzer();
    void off_buzzer();
    void spawn_new_enemy1();
    // The enemy director places every enemy; these only keep their names
    // callable for the damage model and delayed calls.
    void spawn_new_enmy() {}
    void spawn_ground_enemy() {}
    void spawn_any_enemy() {}
    void spawn_fly_enemy() {}
    void spawn_ground_single_enemy() {}

protected:
    // The point table must be filled before the level manager reads it in
    // the same step that activates the level, so this runs on awake, the
    // moment the level object first becomes active.
    void onAwake() override;
};
