// A scene for the service kits end to end: three cars race two laps of a loop
// (the player's car on an autopilot, so a run needs no hands), the minimap
// follows the player's car, and a column of buttons shows each kind of house
// advert. The probe counts what the kits call back.
#include <cmath>
#include <glm/vec4.hpp>
#include <string>

#include "content/stage.h"
#include "content/ui_kit.h"
#include "kits/ads/ad_service.h"
#include "kits/minimap/minimap.h"
#include "kits/racing/race_manager.h"
#include "platform/platform.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"

using namespace platform;
namespace ui = content::ui;
using kits::AdService;

// The race manager and the buttons reach these methods by name, through the table in
// MECHDRIVE_CLASS below, so renaming one means changing the table and the strings in the scene as
// well. Apart from the counters the probe keeps no state of its own: banner state is read from the
// ad service and the standings from the race manager.
class ServicesProbe : public Behaviour {
public:
    int finishCalls = 0;
    int raceEndCalls = 0;
    // Stays -1 until OnRaceEnd has run, so a race that has not ended can be told from one that
    // has.
    int lastRank = -1;
    int rewards = 0;
    Ref<Text> standings;

    void OnRaceFinish() { ++finishCalls; }
    void OnRaceEnd(int rank) {
        ++raceEndCalls;
        lastRank = rank;
    }
    void RewardAfterAd() { ++rewards; }
    void ShowInterstitial() { AdService::showInterstitial(); }
    void ToggleBanner() {
        // The service's own flag decides, so the toggle stays right if something else shows or
        // hides the banner. exists() is tested first because instance is dereferenced after it;
        // with no service the call falls to showBanner.
        if (AdService::exists() && AdService::instance->bannerShowing) AdService::hideBanner();
        else AdService::showBanner();
    }
    void ToggleBigBanner() {
        if (AdService::exists() && AdService::instance->bigBannerShowing) AdService::hideBigBanner();
        else AdService::showBigBanner();
    }
    // Passes the probe itself as the target; which method is to be called on it was named once in
    // onAwake.
    void ShowRewardedVideo() { AdService::showRewardedVideo(this); }
    void ShowRewardedInterstitial() { AdService::showRewardedInterstitial(this); }
    void ShowConsentForm() { AdService::showConsentForm(); }
    // Goes to the engine's analytics and touches none of the counters, so its effect cannot be
    // read from the probe's fields.
    void Report(std::string text) { scene().engine().analytics().progressionEvent(ProgressionStatus::Start, text); }

protected:
    // rewardOperation is static, hence one name for both the rewarded video and the rewarded
    // interstitial, and assigning it elsewhere would redirect both. The name must match an op
    // registered below.
    void onAwake() override { AdService::rewardOperation = "RewardAfterAd"; }
    void onFrame(const Frame&) override {
        // Looked up again on each frame. Until there is both a race manager and a linked board the
        // method returns early and leaves the old text alone; the scene links the board as its
        // last step.
        const kits::RaceManager* race = kits::RaceManager::instance.get();
        Text* board = standings.get();
        if (!race || !board) return;
        std::string lines;
        // Lines follow the order that standings() gives. Laps are counted from 0 but shown from 1,
        // and the cap keeps a finished car from reading one too many: with 2 laps, lap 0 shows
        // 1/2, lap 1 shows 2/2 and lap 2 still shows 2/2.
        for (const kits::Racer* r : race->standings()) {
            lines += std::to_string(r->rank) + ". " + r->object().name() + "  lap " +
                     std::to_string(std::min(r->lap + 1, race->laps)) + "/" + std::to_string(race->laps) + "\n";
        }
        board->text = lines;
    }
};

// These strings are what scenes and kits use to find members at run time. A misspelt name still
// compiles, so check it against the callers.
MECHDRIVE_CLASS(ServicesProbe) {
    cls.field("finishCalls", &ServicesProbe::finishCalls)
        .field("raceEndCalls", &ServicesProbe::raceEndCalls)
        .field("lastRank", &ServicesProbe::lastRank)
        .field("rewards", &ServicesProbe::rewards)
        .field("standings", &ServicesProbe::standings)
        .op("OnRaceFinish", &ServicesProbe::OnRaceFinish)
        .op("OnRaceEnd", &ServicesProbe::OnRaceEnd)
        .op("RewardAfterAd", &ServicesProbe::RewardAfterAd)
        .op("ShowInterstitial", &ServicesProbe::ShowInterstitial)
        .op("ToggleBanner", &ServicesProbe::ToggleBanner)
        .op("ToggleBigBanner", &ServicesProbe::ToggleBigBanner)
        .op("ShowRewardedVideo", &ServicesProbe::ShowRewardedVideo)
        .op("ShowRewardedInterstitial", &ServicesProbe::ShowRewardedInterstitial)
        .op("ShowConsentForm", &ServicesProbe::ShowConsentForm)
        .op("Report", &ServicesProbe::Report);
}

namespace {

constexpr glm::vec4 kGroundColour{0.42f, 0.5f, 0.4f, 1.0f};
constexpr glm::vec4 kPostColour{0.9f, 0.9f, 0.92f, 1.0f};
constexpr glm::vec4 kBeaconColour{0.95f, 0.85f, 0.2f, 1.0f};
constexpr glm::vec4 kMapColour{0.1f, 0.14f, 0.2f, 0.85f};
constexpr glm::vec4 kButtonColour{0.85f, 0.87f, 0.92f, 1.0f};
constexpr int kWaypoints = 12;
// Shared by loop and grid, which keeps the starting spots level with the first waypoint when the
// radius changes.
constexpr float kTrackRadius = 16.0f;
constexpr float kGridSpacing = 4.0f;

struct CarLook {
    const char* name;
    // Set for one entry of kCars. That car becomes the racer marked as the player and the one the
    // minimap follows.
    bool player;
    float speed;
    glm::vec4 colour;
};
// The rivals either side of the player's pace, so the order at the line is known.
constexpr CarLook kCars[] = {
    {"PlayerCar", true, 11.0f, {0.2f, 0.55f, 0.95f, 1.0f}},
    {"RivalFast", false, 12.5f, {0.9f, 0.3f, 0.25f, 1.0f}},
    {"RivalSlow", false, 9.0f, {0.3f, 0.8f, 0.35f, 1.0f}},
};

// Track's direct children are the waypoints, in driving order; each post hangs under its own
// waypoint so that it does not mix with them.
Object& loop(Scene& scene) {
    Object& track = scene.createObject("Track");
    for (int i = 0; i < kWaypoints; ++i) {
        // Anticlockwise seen from above, starting at the bottom of the loop.
        const float a = 6.2831853f * static_cast<float>(i) / kWaypoints;
        Object& point = scene.createObject("Waypoint" + std::to_string(i), &track);
        // Waypoint 0 is at (0, 0, -16), 3 at (16, 0, 0) and 6 at (0, 0, 16), with 30 degrees
        // between neighbours.
        point.transform().setPosition({kTrackRadius * std::sin(a), 0.0f, -kTrackRadius * std::cos(a)});
        Object& post = scene.createObject("Post", &point);
        // The lift equals the height scale, so the post's foot rests on the ground.
        post.transform().setLocalPosition({0.0f, 0.6f, 0.0f});
        post.transform().setLocalScale({0.6f, 0.6f, 0.6f});
        content::addMesh(post, PrimitiveShape::Cylinder, kPostColour);
    }
    return track;
}

Object& grid(Scene& scene) {
    Object& spots = scene.createObject("Grid");
    for (int i = 0; i < 3; ++i) {
        // Behind the start line, one after another along the loop's first straight.
        Object& spot = scene.createObject("Spot" + std::to_string(i), &spots);
        // The cars set off towards +x, so behind means -x: the spots are at x 0, -4 and -8. The
        // count of 3 matches kCars by hand; change both together.
        spot.transform().setPosition({-kGridSpacing * static_cast<float>(i), 0.5f, -kTrackRadius});
    }
    return spots;
}

// The kit components sit on the unscaled root and the mesh on a child, so the body's scale does
// not stretch the car's own transform. No position is set here; the spots go to the race manager.
Object& car(Scene& scene, const CarLook& look) {
    Object& o = scene.createObject(look.name);
    o.addComponent<kits::Racer>().isPlayer = look.player;
    o.addComponent<kits::RaceDriver>().speed = look.speed;
    o.addComponent<kits::MinimapMarker>().color = look.colour;
    Object& body = scene.createObject("Body", &o);
    body.transform().setLocalScale({1.6f, 0.8f, 3.0f});
    content::addMesh(body, PrimitiveShape::Box, look.colour);
    return o;
}

// One of the column of test buttons down the left edge, `row` from the top.
Object& button(Scene& scene, Object& canvas, const std::string& name, const std::string& caption, int row,
               ServicesProbe& probe, const char* op) {
    // Rows are 115 apart and 95 high, which leaves gaps of 20: row 0 is at y -40 and row 5 at
    // -615.
    return ui::button(scene, canvas, name, caption, 0.0f, 1.0f, 40.0f, -40.0f - 115.0f * static_cast<float>(row),
                      460.0f, 95.0f, kButtonColour, &probe, op, {}, 34)
        .object();
}

}  // namespace

MECHDRIVE_SCENE("ServicesSandbox", 105) {
    content::buildStage(scene, {.cameraPosition = {0.0f, 30.0f, -27.0f}, .cameraTarget = {0.0f, 0.0f, 0.0f}});
    Object& ground = scene.createObject("Ground");
    ground.transform().setLocalScale({4.5f, 1.0f, 4.5f});
    content::addMesh(ground, PrimitiveShape::Plane, kGroundColour).material.mainTexture = "Grid";

    Object& manager = scene.createObject("Manager");
    auto& probe = manager.addComponent<ServicesProbe>();
    auto& race = manager.addComponent<kits::RaceManager>();
    race.pathContainer = Ref<Object>(&loop(scene));
    race.spawnPointContainer = Ref<Object>(&grid(scene));
    race.laps = 2;
    // Both race callbacks are aimed at the manager object, which carries the probe with these two
    // operations.
    race.finishTarget = Ref<Object>(&manager);
    race.finishOperation = "OnRaceFinish";
    race.raceEndTarget = Ref<Object>(&manager);
    race.raceEndOperation = "OnRaceEnd";
    Object* player = nullptr;
    // The racers are listed in the order of kCars, and the player's car is remembered for the
    // minimap, which is therefore built after this loop.
    for (const CarLook& look : kCars) {
        Object& o = car(scene, look);
        race.racers.emplace_back(o.getComponent<kits::Racer>());
        if (look.player) player = &o;
    }

    // Far beyond the radar: on the map only once the radar reaches it.
    Object& beacon = scene.createObject("Beacon");
    // The nearest waypoint is at z 16, so the beacon is 384 away from it, against the radar
    // distance of 40 set below.
    beacon.transform().setPosition({0.0f, 0.0f, 400.0f});
    auto& beaconMark = beacon.addComponent<kits::MinimapMarker>();
    beaconMark.color = kBeaconColour;
    beaconMark.icon = "Rounded";

    Object& canvas = ui::canvas(scene, "Canvas");
    // Each call takes the next row, so inserting a button moves the ones after it down.
    int row = 0;
    button(scene, canvas, "InterstitialButton", "Interstitial", row++, probe, "ShowInterstitial");
    button(scene, canvas, "BannerButton", "Banner", row++, probe, "ToggleBanner");
    button(scene, canvas, "BigBannerButton", "Big banner", row++, probe, "ToggleBigBanner");
    button(scene, canvas, "RewardedButton", "Rewarded video", row++, probe, "ShowRewardedVideo");
    button(scene, canvas, "RewardedInterstitialButton", "Rewarded interstitial", row++, probe, "ShowRewardedInterstitial");
    button(scene, canvas, "ConsentButton", "Consent form", row++, probe, "ShowConsentForm");

    Object& map = ui::mark(scene, canvas, "Minimap", 1.0f, 1.0f, -40.0f, -40.0f, 360.0f, 360.0f, kMapColour).object();
    auto& minimap = map.addComponent<kits::Minimap>();
    minimap.setTarget(player);
    minimap.setMaxRadarDistance(40.0f);

    probe.standings = Ref<Text>(&ui::label(scene, canvas, "Standings", "", 32, 1.0f, 0.0f, -40.0f, 40.0f, 460.0f,
                                           200.0f, glm::vec4(1.0f), Text::Alignment::UpperLeft));
}
