#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/gameplay/city.h"
#include "kits/car/car_camera.h"
#include "kits/shooter/third_person_camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"

using namespace platform;

namespace {

struct Box {
    glm::vec3 min, max;
    // From outside, how far the point is from the box; 0 inside or on it.
    float distance(glm::vec3 p) const { return glm::length(glm::max(glm::max(min - p, p - max), glm::vec3(0.0f))); }
};

// The city with a stand-in player and both follow cameras, put up once.
class CameraWallsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Log::setEcho(false);
        s_catalog = std::make_unique<SceneCatalog>();
        s_catalog->add("City", 0, [](Scene& scene) {
            buildCity(scene);
            Object& player = scene.createObject("Player");
            scene.createObject("RobotCamera").addComponent<kits::ThirdPersonCamera>().target = Ref<Object>(&player);
            scene.createObject("CarCamera").addComponent<kits::CarCamera>().target = Ref<Object>(&player);
        });
        s_engine = std::make_unique<Engine>(*s_catalog);
        ASSERT_TRUE(s_engine->loadScene("City"));
        s_engine->step(1.0 / 60.0);
        Log::setEcho(true);
    }
    static void TearDownTestSuite() {
        s_engine.reset();
        s_catalog.reset();
    }
    static Scene& scene() { return *s_engine->activeScene(); }
    static std::vector<Box> buildingBoxes() {
        std::vector<Box> boxes;
        for (Object* b : scene().findAllWithTag("Buildings")) {
            const auto* collider = b->getComponent<BoxCollider>();
            if (!collider) continue;
            const glm::vec3 half = 0.5f * collider->size * b->transform().lossyScale();
            const glm::vec3 centre = b->transform().position();
            boxes.push_back({centre - half, centre + half});
        }
        return boxes;
    }
    static inline std::unique_ptr<SceneCatalog> s_catalog;
    static inline std::unique_ptr<Engine> s_engine;
};

}  // namespace

// The player stands with its back to a wall, so either camera, left to
// itself, would sit inside the building: both pull in short of it, with room
// to spare, against every building, not only the one behind.
TEST_F(CameraWallsTest, FollowCamerasStayOutsideEveryBuilding) {
    const std::vector<Box> boxes = buildingBoxes();
    ASSERT_GE(boxes.size(), 100u);
    Object& player = *scene().find("Player");
    auto& robotCamera = *scene().find("RobotCamera")->getComponent<kits::ThirdPersonCamera>();
    auto& carCamera = *scene().find("CarCamera")->getComponent<kits::CarCamera>();
    const auto clearance = [&](glm::vec3 p) {
        float nearest = 1e9f;
        for (const Box& b : boxes) nearest = std::min(nearest, b.distance(p));
        return nearest;
    };
    // Each face, with the player's back against the wall (a robot's radius), a step off it and a few steps off,
    // square to the wall and turned from it, so the camera meets it head on and at a slant.
    struct Placement {
        glm::vec3 out;
        float gap, turn;
    };
    std::vector<Placement> placements;
    for (const glm::vec3 out : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
        for (const float gap : {0.45f, 1.0f, 3.0f}) {
            for (const float turn : {0.0f, 40.0f, -40.0f}) placements.push_back({out, gap, turn});
        }
    }
    float closest = 1e9f;
    int placed = 0;
    for (size_t i = 0; i < boxes.size(); i += 9) {
        const Box& b = boxes[i];
        const glm::vec3 centre = 0.5f * (b.min + b.max), half = 0.5f * (b.max - b.min);
        for (const auto& [out, gap, turn] : placements) {
            // Out from the middle of the face, facing away from it.
            glm::vec3 at = centre + out * (glm::dot(glm::abs(out), half) + gap);
            at.y = 0.0f;
            if (clearance(at + glm::vec3(0.0f, 1.6f, 0.0f)) < 0.4f) continue;  // the step lands in a neighbour
            SCOPED_TRACE("building " + std::to_string(i) + " facing " + std::to_string(out.x) + "," + std::to_string(out.z) +
                         " from " + std::to_string(gap) + " turned " + std::to_string(turn));
            player.transform().setPosition(at);
            const float t = glm::radians(turn);
            const glm::vec3 heading{out.x * std::cos(t) + out.z * std::sin(t), 0.0f, out.z * std::cos(t) - out.x * std::sin(t)};
            player.transform().setRotation(lookRotation(heading));
            robotCamera.reset();
            carCamera.reset();
            const glm::vec3 robotAt = robotCamera.transform().position(), carAt = carCamera.transform().position();
            EXPECT_TRUE(robotCamera.pulledIn);
            EXPECT_TRUE(carCamera.pulledIn);
            EXPECT_GT(clearance(robotAt), 0.0f) << robotAt.x << "," << robotAt.y << "," << robotAt.z;
            EXPECT_GT(clearance(carAt), 0.0f) << carAt.x << "," << carAt.y << "," << carAt.z;
            closest = std::min({closest, clearance(robotAt), clearance(carAt)});
            ++placed;
        }
    }
    EXPECT_GE(placed, 180);
    // Some room is kept even at a slant, so the view never opens right at a wall.
    EXPECT_GE(closest, 0.1f);
}
