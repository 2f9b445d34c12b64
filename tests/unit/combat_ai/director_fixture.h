#pragma once

// A flat ground with a navigation mesh, a level manager that is never
// started (its fields are set by hand), the enemy-count singleton and one
// director on a camera at the centre. Enemy templates are plain tagged
// boxes; tests count what the director placed by tag.

#include <gtest/gtest.h>

#include <string>

#include "combat/director/ai_controll.h"
#include "combat/director/enemy_limits.h"
#include "combat/director/make_ai.h"
#include "combat/director/placed_enemy.h"
#include "level/game_manager.h"
#include "platform/nav/navmesh.h"
#include "platform/physics/physics.h"
#include "platform/platform.h"
#include "platform/render/components.h"
#include "support/engine_fixture.h"

namespace combat_ai_test {

inline platform::Template enemyTemplate(std::string name, std::string tag) {
    return {name, [tag](platform::Object& root) {
                root.setTag(tag);
                root.addComponent<platform::BoxCollider>().size = {1.0f, 2.0f, 1.0f};
            }};
}

// Placement figures small enough for the test ground, with the game's gates.
inline EnemyLimits smallLimits() {
    EnemyLimits l = *EnemyLimits::parse(R"({"career":[{"rows":"0-29"},{"rows":"30+"}],
                                           "zombie":[{"rows":"0-29"},{"rows":"30+"}],"titan":[]})",
                                        "test.json");
    for (auto& p : l.placement) {
        p.radius = 25.0f;
        p.snap = 30.0f;
        p.clearance = 1.0f;
    }
    return l;
}

class DirectorTest : public mdtest::EngineTest {
protected:
    platform::Template robot = enemyTemplate("Robot", "Enemy");
    platform::Template robot2 = enemyTemplate("Robot2", "Enemy");
    platform::Template crocodile = enemyTemplate("Croc", "raptor");
    platform::Template tankTemplate = enemyTemplate("Tank", "tank");
    platform::Template heliTemplate = enemyTemplate("Heli", "EnemyHeli");
    platform::Template carTemplate = enemyTemplate("EnemyCar", "Enemy");
    EnemyLimits limits = smallLimits();

    GameManager* gm = nullptr;
    AIControll* controll = nullptr;
    MakeAI* director = nullptr;
    platform::Object* camera = nullptr;

    void SetUp() override {
        platform::Prefs::setInt("mode_is", 0);
        platform::Prefs::setInt("ZombieMode", 0);
        platform::Prefs::setInt("TitanMode", 0);
        platform::Prefs::setInt("NewOpenWorld", 0);
    }

    // `configure` runs on the director and the singleton before their start.
    void build(const std::function<void(MakeAI&, AIControll&)>& configure = {}) {
        load([this, configure](platform::Scene& s) {
            platform::Object& ground = s.createObject("Ground");
            ground.transform().setPosition({0.0f, -0.5f, 0.0f});
            ground.addComponent<platform::BoxCollider>().size = {200.0f, 1.0f, 200.0f};

            platform::Object& manager = s.createObject("GameManager");
            gm = &manager.addComponent<GameManager>();
            // Never started: these tests set the level manager's fields themselves.
            gm->setEnabled(false);
            gm->spawnEnemies = true;
            gm->mode_is = platform::Prefs::getInt("mode_is");

            platform::Object& counts = s.createObject("AIControll");
            controll = &counts.addComponent<AIControll>();
            controll->enemyTemplates = {&robot};
            controll->enemyCroc = &crocodile;
            controll->tank = &tankTemplate;
            controll->heli = &heliTemplate;
            controll->enemyCar = &carTemplate;

            camera = &s.createObject("PlayerCamera");
            camera->transform().setPosition({0.0f, 2.0f, 0.0f});
            camera->addComponent<platform::Camera>();
            director = &camera->addComponent<MakeAI>();
            director->limits = &limits;
            if (configure) configure(*director, *controll);
        }, "Director" + std::to_string(m_loads++));
        frames(1);
    }

    int m_loads = 0;
    int count(const char* tag) { return scene().countWithTag(tag); }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
};

}  // namespace combat_ai_test
