// The gameplay scene: the level manager's object, the level objects of every
// mode from the level data, the player's forms and the HUD.
#include <glm/vec4.hpp>
#include <string>

#include "content/gameplay/city.h"
#include "content/gameplay/forms.h"
#include "content/gameplay/match_flow.h"
#include "content/stage.h"
#include "kits/car/car.h"
#include "kits/minimap/minimap.h"
#include "kits/racing/race_manager.h"
#include "level/check_point.h"
#include "level/game_manager.h"
#include "level/generate.h"
#include "level/level_data.h"
#include "level/level_stats.h"
#include "level/rotate_checkpoint.h"
#include "level/timer.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

constexpr glm::vec4 kRingColour{0.2f, 0.9f, 0.5f, 0.8f};
constexpr glm::vec4 kPanelColour{0.08f, 0.1f, 0.16f, 0.85f};
constexpr glm::vec4 kButtonColour{0.25f, 0.7f, 0.4f, 1.0f};
constexpr glm::vec4 kBarColour{0.85f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kBloodColour{0.8f, 0.0f, 0.0f, 0.35f};
constexpr glm::vec4 kStickRingColour{1.0f, 1.0f, 1.0f, 0.18f};
constexpr glm::vec4 kMapColour{0.06f, 0.08f, 0.12f, 0.7f};
constexpr int kHudText = 36;

Object& uiObject(Scene& scene, const char* name, Object& parent, float ax, float ay, float x, float y, float w, float h) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectLayout>().place(ax, ay, x, y, w, h);
    return o;
}

Text& label(Scene& scene, const char* name, Object& parent, float ax, float ay, float x, float y, const std::string& t) {
    Object& o = uiObject(scene, name, parent, ax, ay, x, y, 360.0f, 60.0f);
    return content::addLabel(o, t, kHudText);
}

Object& canvas(Scene& scene, const char* name, int order) {
    Object& o = scene.createObject(name);
    o.addComponent<Canvas>().sortingOrder = order;
    return o;
}

void place(Object& o, const SpawnPoint& p) {
    o.transform().setPosition(p.position);
    o.transform().setEulerAngles({0.0f, p.yawDeg, 0.0f});
}

Object& buildLevel(Scene& scene, Object& parent, const std::string& name, const LevelData& data) {
    Object& level = scene.createObject(name, &parent);
    auto& stats = level.addComponent<LevelStats>();
    stats.missionText = data.missionText;
    stats.time_ = data.time;
    stats.reward = data.reward;
    stats.M_Index = data.enemySet;
    for (size_t i = 0; i < data.spawnPoints.size(); ++i) {
        Object& p = scene.createObject("SpawnPoint" + std::to_string(i), &level);
        place(p, data.spawnPoints[i]);
        stats.spawnPoints.emplace_back(&p);
    }
    for (size_t i = 0; i < data.objectives.size(); ++i) {
        const ObjectiveData& o = data.objectives[i];
        Object& goal = scene.createObject("Objective" + std::to_string(i), &level);
        goal.transform().setPosition(o.position);
        auto& volume = goal.addComponent<SphereCollider>();
        volume.radius = o.radius;
        volume.isTrigger = true;
        goal.addComponent<AudioSource>().clip = "coin";
        goal.addComponent<CheckPoint>().audioSource = Ref<AudioSource>(goal.getComponent<AudioSource>());
        Object& marker = scene.createObject("Marker", &goal);
        marker.transform().setLocalScale({o.radius * 2.0f, o.radius * 2.0f, 0.2f});
        content::addMesh(marker, PrimitiveShape::Cylinder, kRingColour);
        marker.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
        marker.addComponent<RotateCheckpoint>();
        goal.setActive(false);
        stats.objectives.emplace_back(&goal);
    }
    level.setActive(false);
    return level;
}

Slider& bar(Scene& scene, const char* name, Object& parent, float y, float max) {
    // The slider draws its own dark track and fill, so a low value reads at a glance.
    Object& o = uiObject(scene, name, parent, 0.0f, 1.0f, 240.0f, y, 400.0f, 36.0f);
    auto& slider = o.addComponent<Slider>();
    slider.maxValue = max;
    slider.value = max;
    slider.interactable = false;
    return slider;
}

Object& button(Scene& scene, const char* name, Object& parent, float ax, float ay, float x, float y, const char* caption) {
    Object& o = uiObject(scene, name, parent, ax, ay, x, y, 260.0f, 90.0f);
    o.addComponent<Image>().color = kButtonColour;
    o.addComponent<Button>();
    content::addLabel(scene.createObject("Label", &o), caption, kHudText);
    return o;
}

Object& panel(Scene& scene, const char* name, Object& parent, const glm::vec4& colour) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectLayout>().stretch();
    auto& image = o.addComponent<Image>();
    image.color = colour;
    image.raycastTarget = false;
    o.setActive(false);
    return o;
}

void buildHud(Scene& scene, GameManager& gm) {
    Object& hud = canvas(scene, "RobotCanvas", 0);
    hud.setActive(false);
    gm.robotPlayerCanvas = Ref<Object>(&hud);

    Object& pause = button(scene, "PauseButton", hud, 1.0f, 1.0f, -160.0f, -70.0f, "Pause");
    pause.setActive(false);
    gm.pauseButton = Ref<Object>(&pause);

    Object& objectives = uiObject(scene, "ObjectivePanel", hud, 0.5f, 1.0f, 0.0f, -50.0f, 360.0f, 60.0f);
    gm.objectCount = Ref<Text>(&label(scene, "ObjectiveCount", objectives, 0.5f, 0.5f, 0.0f, 0.0f, "0/0"));
    Object& levelPanel = uiObject(scene, "LevelPanel", hud, 0.5f, 1.0f, 0.0f, -120.0f, 360.0f, 60.0f);
    gm.level_number_text = Ref<Text>(&label(scene, "LevelNumber", levelPanel, 0.5f, 0.5f, 0.0f, 0.0f, ""));
    gm.CashTxt = Ref<Text>(&label(scene, "Coins", hud, 1.0f, 1.0f, -500.0f, -70.0f, "0"));
    gm.points = Ref<Text>(&label(scene, "Points", hud, 0.5f, 1.0f, 0.0f, -190.0f, ""));

    gm.HealthSlider = Ref<Slider>(&bar(scene, "HealthBar", hud, -50.0f, GameManager::kMaxHealth));
    gm.healthPercent = Ref<Text>(&label(scene, "HealthPercent", hud, 0.0f, 1.0f, 520.0f, -50.0f, "100"));
    auto& clock = bar(scene, "Clock", hud, -100.0f, 1.0f);
    scene.findPath("GameManager")->getComponent<Timer>()->timeSlider = Ref<Slider>(&clock);

    Object& kill = uiObject(scene, "KillNotice", hud, 0.5f, 0.5f, 0.0f, 200.0f, 500.0f, 60.0f);
    content::addLabel(kill, "+200", kHudText);
    kill.setActive(false);
    gm.KillTxtObj = Ref<Object>(&kill);
    Object& dontHarm = uiObject(scene, "DontHarmCivilians", hud, 0.5f, 0.5f, 0.0f, 140.0f, 700.0f, 60.0f);
    content::addLabel(dontHarm, "Do not harm civilians", kHudText);
    dontHarm.setActive(false);
    gm.DontHarmCivilians = Ref<Object>(&dontHarm);
    Object& warning = uiObject(scene, "WarningBuzzer", hud, 0.5f, 0.5f, 0.0f, 260.0f, 600.0f, 60.0f);
    content::addLabel(warning, "Take to the air!", kHudText);
    warning.setActive(false);
    gm.warning_buzzer = Ref<Object>(&warning);

    Object& joystick = uiObject(scene, "JoystickRegion", hud, 0.0f, 0.0f, 200.0f, 200.0f, 300.0f, 300.0f);
    joystick.addComponent<VirtualJoystick>();
    Object& hintBack = uiObject(scene, "Ring", joystick, 0.5f, 0.5f, 0.0f, 0.0f, 300.0f, 300.0f);
    auto& ring = hintBack.addComponent<Image>();
    ring.raycastTarget = false;
    ring.sprite = "Circle";
    ring.color = kStickRingColour;
    Object& hint = uiObject(scene, "Hint", joystick, 0.5f, 1.0f, 0.0f, 40.0f, 400.0f, 60.0f);
    content::addLabel(hint, "Move with the stick", kHudText);
    hint.setActive(false);
    joystick.setActive(false);
    gm.joystickRegion = Ref<Object>(&joystick);

    Object& pad = uiObject(scene, "TouchPad", hud, 1.0f, 0.5f, -300.0f, 0.0f, 500.0f, 500.0f);
    gm.touchTrackPad = Ref<TouchPad>(&pad.addComponent<TouchPad>());
    Object& sensitivity = uiObject(scene, "Sensitivity", hud, 0.0f, 1.0f, 240.0f, -150.0f, 400.0f, 36.0f);
    auto& sensitivitySlider = sensitivity.addComponent<Slider>();
    sensitivitySlider.addListener([&gm](float v) {
        if (GameManager::instance) gm.ChangeSenstivity(v);
    });
    gm.senstivitySlider = Ref<Slider>(&sensitivitySlider);

    Object& transform = button(scene, "TransformButton", hud, 1.0f, 0.0f, -160.0f, 300.0f, "Car");
    transform.getComponent<Button>()->bind(gm, "TransformToCar");
    gm.transform_button = Ref<Object>(&transform);
    Object& siren = button(scene, "SirenButton", hud, 1.0f, 0.0f, -160.0f, 420.0f, "Siren");
    gm.siren_btn = Ref<Object>(&siren);
    Object& leave = button(scene, "LeaveMeAlone", hud, 1.0f, 0.0f, -160.0f, 540.0f, "Enemies");
    leave.getComponent<Button>()->bind(gm, "LeaveMeAlone");
    Object& mark = uiObject(scene, "Off", leave, 1.0f, 1.0f, 0.0f, 0.0f, 40.0f, 40.0f);
    mark.addComponent<Image>().color = kBarColour;
    mark.setActive(false);
    leave.setActive(false);
    gm.LeaveMeAloneBtn = Ref<Object>(&leave);

    Object& map = uiObject(scene, "Minimap", hud, 0.0f, 0.0f, 180.0f, 600.0f, 300.0f, 300.0f);
    auto& mapImage = map.addComponent<Image>();
    mapImage.sprite = "Circle";
    mapImage.color = kMapColour;
    gm.Map = Ref<kits::Minimap>(&map.addComponent<kits::Minimap>());

    Object& overlays = canvas(scene, "OverlayCanvas", 5);
    Object& blood = panel(scene, "BloodPanel", overlays, kBloodColour);
    gm.BloodPanel = Ref<Object>(&blood);
    Object& fade = panel(scene, "FadeImage", overlays, {0, 0, 0, 1});
    gm.img = Ref<Image>(fade.getComponent<Image>());

    Object& dialogCanvas = canvas(scene, "MissionCanvas", 10);
    Object& dialog = uiObject(scene, "MissionDialog", dialogCanvas, 0.5f, 0.5f, 0.0f, 0.0f, 1200.0f, 500.0f);
    dialog.addComponent<Image>().color = kPanelColour;
    Object& mission = uiObject(scene, "MissionText", dialog, 0.5f, 0.5f, 0.0f, 60.0f, 1100.0f, 300.0f);
    gm.missionText = Ref<Text>(&content::addLabel(mission, "", kHudText));
    mission.addComponent<AudioSource>().clip = "click";
    Object& openWorld = uiObject(scene, "OpenWorldText", dialog, 0.5f, 0.5f, 0.0f, 60.0f, 1100.0f, 300.0f);
    gm.OpenWorldText = Ref<Text>(&content::addLabel(openWorld, "", kHudText));
    openWorld.addComponent<AudioSource>().clip = "click";
    Object& close = button(scene, "CloseButton", dialog, 0.5f, 0.0f, 0.0f, 80.0f, "Start");
    close.getComponent<Button>()->bind(gm, "DeactiveMissionDialog");
    dialog.setActive(false);
    gm.missionInstructionBox = Ref<Object>(&dialog);

    Object& result = uiObject(scene, "MultiplayerResult", dialogCanvas, 0.5f, 0.5f, 0.0f, 0.0f, 800.0f, 400.0f);
    result.addComponent<Image>().color = kPanelColour;
    gm.rank_text = Ref<Text>(&label(scene, "Rank", result, 0.5f, 0.5f, 0.0f, 60.0f, ""));
    button(scene, "Continue", result, 0.5f, 0.0f, 0.0f, 80.0f, "Continue")
        .getComponent<Button>()
        ->bind(gm, "off_multiplayer_race_end");
    result.setActive(false);
    gm.multiplayer_new_screen = Ref<Object>(&result);

    Object& carHud = canvas(scene, "CarCanvas", 0);
    button(scene, "RobotButton", carHud, 1.0f, 0.0f, -160.0f, 300.0f, "Robot").getComponent<Button>()->bind(gm, "TransformToRobot");
    button(scene, "FlyButton", carHud, 1.0f, 0.0f, -160.0f, 420.0f, "Fly").getComponent<Button>()->bind(gm, "TransformToFlyingCar");
    carHud.setActive(false);
    gm.vehiclePlayerCanvas = Ref<Object>(&carHud);
    Object& flyHud = canvas(scene, "FlyingCarCanvas", 0);
    Object& throttle = uiObject(scene, "Throttle", flyHud, 1.0f, 0.5f, -120.0f, 0.0f, 60.0f, 400.0f);
    gm.trottle_slider = Ref<Slider>(&throttle.addComponent<Slider>());
    flyHud.setActive(false);
    gm.flyingCarCanvas = Ref<Object>(&flyHud);
}

void buildTracks(Scene& scene, GameManager& gm, const std::vector<TrackData>& tracks) {
    Object& root = scene.createObject("MultiplayerTracks");
    for (size_t t = 0; t < tracks.size(); ++t) {
        Object& env = scene.createObject("Track" + std::to_string(t), &root);
        Object& path = scene.createObject("Path", &env);
        for (size_t i = 0; i < tracks[t].path.size(); ++i)
            scene.createObject("Waypoint" + std::to_string(i), &path).transform().setPosition(tracks[t].path[i]);
        Object& grid = scene.createObject("Grid", &env);
        for (size_t i = 0; i < tracks[t].spawnPoints.size(); ++i)
            place(scene.createObject("Slot" + std::to_string(i), &grid), tracks[t].spawnPoints[i]);
        env.setActive(false);
        gm.multiplayer_env.emplace_back(&env);
    }
    Object& race = scene.createObject("RaceManager");
    auto& manager = race.addComponent<kits::RaceManager>();
    manager.autoStart = false;
    manager.raceEndTarget = Ref<Object>(scene.findPath("GameManager"));
    manager.raceEndOperation = "multiplayer_race_end";
    // Crossing the line turns the car back into the robot under confetti.
    manager.finishTarget = manager.raceEndTarget;
    manager.finishOperation = "TransformToRobot_multiplayer_effect";
    gm.race_manager = Ref<kits::RaceManager>(&manager);
}

// The day's light over the city, and an overview camera that shows it until
// the player's own camera rig takes over at start.
void buildLight(Scene& scene) {
    content::Stage stage;
    stage.cameraPosition = {0.0f, 110.0f, -230.0f};
    stage.fieldOfView = 55.0f;
    stage.sunAngles = {42.0f, -35.0f, 0.0f};
    Camera& overview = content::buildStage(scene, stage);
    overview.farClipPlane = 2500.0f;
    hazeSkyIntoFog(*scene.find("Sky")->getComponent<Sky>());
}

void buildGamePlay(Scene& scene) {
    buildLight(scene);
    buildCity(scene);
    const std::optional<LevelSet> levels = loadLevelSet();
    if (!levels) {
        Log::error("GamePlay: no usable level data, the level does not start");
        return;
    }

    Object& generator = scene.createObject("Generate");
    generator.addComponent<Generate>().skyboxes = {"Day", "Dusk", "Night"};

    Object& manager = scene.createObject("GameManager");
    auto& gm = manager.addComponent<GameManager>();
    manager.addComponent<Timer>();
    manager.addComponent<AudioSource>().clip = "music";
    gm.win_audio_source = Ref<AudioSource>(manager.getComponent<AudioSource>());
    gm.winAud = {"win", "win", "powerup", "win"};
    gm.buzzer_audio_source = gm.win_audio_source;
    gm.warning_buzzer_sound = "alarm";

    Object& levelRoot = scene.createObject("Levels");
    for (size_t i = 0; i < levels->career.size(); ++i)
        gm.Levels.emplace_back(&buildLevel(scene, levelRoot, "CareerLevel" + std::to_string(i), levels->career[i]));
    for (size_t i = 0; i < levels->truck.size(); ++i)
        gm.Levels_Truck.emplace_back(&buildLevel(scene, levelRoot, "TruckLevel" + std::to_string(i), levels->truck[i]));
    for (size_t i = 0; i < levels->point.size(); ++i)
        gm.Levels_Point.emplace_back(&buildLevel(scene, levelRoot, i == 0 ? std::string("PointBasedLevel")
                                                                          : "PointBasedLevel" + std::to_string(i),
                                                 levels->point[i]));
    Object& openWorld = scene.createObject("OpenWorldSpawn");
    place(openWorld, levels->openWorldSpawn);
    gm.SpawnPointForOpenWorld = Ref<Object>(&openWorld);

    buildTracks(scene, gm, levels->multiplayer);
    buildHud(scene, gm);
    buildForms(scene, gm);
    // After the HUD and the forms' canvases, whose pause button and canvases the flow takes over.
    buildMatchFlow(scene, manager);
}

}  // namespace

MECHDRIVE_SCENE("GamePlay", 3) { buildGamePlay(scene); }
