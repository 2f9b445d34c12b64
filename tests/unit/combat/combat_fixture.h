#pragma once

#include <string>
#include <vector>

#include "combat/director/ai_controll.h"
#include "combat/damage/damage_manager.h"
#include "combat/director/placed_enemy.h"
#include "combat/traffic/car_spawner.h"
#include "level/game_manager.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

namespace mdtest {

// Stands in for a traffic spawner, a civilian and a derby car.
class CallProbe : public platform::Behaviour, public CarSpawner {
public:
    int newCars = 0;
    int civilianDeaths = 0;
    int carDamage = 0;
    void spawn_new_car() override { ++newCars; }
    void DestroyCivilian() { ++civilianDeaths; }
    void DamageCar(int amount) { carDamage += amount; }
};

// A level manager in a chosen mode and level with three objectives and 600
// points to reach, an empty physics world, and a way to make receivers.
class CombatTest : public EngineTest {
protected:
    GameManager& start(int mode, int level = 3) {
        platform::Prefs::setInt("mode_is", mode);
        load(
            [](platform::Scene& s) {
                s.createObject("GameManager").addComponent<GameManager>();
                s.createObject("Director").addComponent<AIControll>().currentEnemies = 5;
            },
             "Combat" + std::to_string(m_loads++));
        frames(1);
        GameManager& gm = *GameManager::instance;
        gm.mode_is = mode;
        gm.levelNo = gm.levelNo_truck = gm.levelNo_point = level;
        gm.levelObj.clear();
        for (int i = 0; i < 3; ++i) gm.levelObj.emplace_back(&scene().createObject("Objective" + std::to_string(i)));
        gm.objectiveCount = 0;
        gm.total_points_in_level = 600;
        gm.totalEnemiesSpawned = 5;
        return gm;
    }

    // A receiver with a box collider, tagged and with its editor HP, placed
    // by the director.
    DamageManager& receiver(const std::string& name, const std::string& tag, float hp = 100.0f,
                            glm::vec3 at = glm::vec3(0.0f)) {
        platform::Object& o = scene().createObject(name);
        o.transform().setPosition(at);
        o.setTag(tag);
        o.addComponent<platform::BoxCollider>();
        auto& dm = o.addComponent<DamageManager>();
        dm.HP = hp;
        o.addComponent<PlacedEnemy>().countsInTotal = true;
        frames(1);
        return dm;
    }

    GameManager& gm() { return *GameManager::instance; }
    int liveEnemies() { return AIControll::manager ? AIControll::manager->currentEnemies : -1; }

private:
    int m_loads = 0;
};

}  // namespace mdtest
