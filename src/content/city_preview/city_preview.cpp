// The city on its own, for judging it by eye: a camera that circles high
// over the roofs, then drops to a car's height and drives an avenue, and
// climbs back, on a loop of the game clock.
#include <cmath>
#include <string>

#include "content/gameplay/city.h"
#include "content/gameplay/city_plan.h"
#include "content/stage.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/render/components.h"

using namespace platform;
using content::CityPlan;

// Where the flying camera is at any time of its loop, so a picture of any
// moment can be asked for by its time.
class CityFlyover final : public Behaviour {
public:
    float loopSeconds = 60.0f;
    float time = 0.0f;
    // Jumps the loop to a moment (seconds from its start).
    void setTime(float seconds) {
        time = seconds;
        pose();
    }

protected:
    void onStart() override { pose(); }
    void onFrame(const Frame& frame) override {
        time += frame.dt;
        pose();
    }

private:
    void pose() {
        const float t = std::fmod(std::max(time, 0.0f), loopSeconds) / loopSeconds;  // 0…1
        const float avenue = CityPlan::roadCentre(4) + CityPlan::kLaneOffset;
        glm::vec3 at, target;
        if (t < 0.5f) {
            // High orbit around downtown.
            const float a = t * 2.0f * 6.2831853f;
            at = {std::sin(a) * 230.0f, 110.0f, -std::cos(a) * 230.0f};
            target = {0.0f, 10.0f, 0.0f};
        } else {
            // Street level, up the middle avenue from the south edge.
            const float s = (t - 0.5f) * 2.0f;
            const float z = -CityPlan::halfExtent() + 10.0f + s * (CityPlan::extent() - 20.0f);
            at = {avenue, 2.2f, z};
            target = {avenue - 1.0f, 4.0f, z + 30.0f};
        }
        transform().setPosition(at);
        transform().lookAt(target);
    }
};

MECHDRIVE_CLASS(CityFlyover) {
    cls.field("loopSeconds", &CityFlyover::loopSeconds)
        .field("time", &CityFlyover::time)
        .op("SetTime", &CityFlyover::setTime);
}

namespace {

constexpr glm::vec4 kCarColours[] = {{0.85f, 0.20f, 0.18f, 1.0f}, {0.20f, 0.40f, 0.85f, 1.0f}, {0.95f, 0.80f, 0.20f, 1.0f},
                                     {0.90f, 0.90f, 0.92f, 1.0f}, {0.15f, 0.15f, 0.17f, 1.0f}, {0.25f, 0.65f, 0.35f, 1.0f}};
constexpr glm::vec4 kGlass{0.18f, 0.22f, 0.28f, 1.0f};

// Cars parked along the avenue the camera drives, for scale and to show the
// shadows movers cast.
void parkCars(Scene& scene) {
    const float kerbLane = CityPlan::roadCentre(4) + CityPlan::kRoadWidth * 0.5f - 1.4f;
    int n = 0;
    for (int seg = 0; seg + 1 < CityPlan::kRoads; ++seg) {
        for (const float f : {0.3f, 0.62f}) {
            const float z = CityPlan::roadCentre(seg) + f * CityPlan::kPitch;
            Object& car = scene.createObject("ParkedCar" + std::to_string(n));
            car.transform().setPosition({kerbLane, 0.55f, z});
            content::addMesh(car, PrimitiveShape::Box, kCarColours[n % 6]);
            car.transform().setLocalScale({1.8f, 0.8f, 4.2f});
            Object& cabin = scene.createObject("Cabin", &car);
            cabin.transform().setPosition({kerbLane, 1.2f, z - 0.3f});
            cabin.transform().setLocalScale({1.0f, 0.7f, 0.5f});
            content::addMesh(cabin, PrimitiveShape::Box, kGlass);
            auto& shadow = car.addComponent<BlobShadow>();
            shadow.radius = 2.2f;
            shadow.groundHeight = 0.0f;
            ++n;
        }
    }
}

}  // namespace

MECHDRIVE_SCENE("CityPreview", 107) {
    content::Stage stage;
    stage.cameraPosition = {0.0f, 110.0f, -230.0f};
    stage.fieldOfView = 55.0f;
    stage.sunAngles = {42.0f, -35.0f, 0.0f};
    Camera& camera = content::buildStage(scene, stage);
    camera.farClipPlane = 2500.0f;  // the fields reach into the fog, not short of the horizon
    camera.object().addComponent<CityFlyover>();
    hazeSkyIntoFog(*scene.find("Sky")->getComponent<Sky>());
    buildCity(scene);
    parkCars(scene);
}
