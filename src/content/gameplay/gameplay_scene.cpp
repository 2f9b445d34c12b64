// The gameplay scene: the level manager's object, the level objects of every
// mode from the level data, the player's forms and the HUD.
#include <glm/vec4.hpp>
#include <string>

#include "content/gameplay/button_shortcut.h"
#include "content/gameplay/city.h"
#include "content/gameplay/flight_forms.h"
#include "content/gameplay/forms.h"
#include "content/gameplay/player_weapons.h"
#include "content/gameplay/clock_text.h"
#include "content/gameplay/enemies.h"
#include "content/gameplay/level_extras.h"
#include "content/gameplay/hud_mirror.h"
#include "content/gameplay/show_when_filled.h"
#include "content/gameplay/match_flow.h"
#include "content/gameplay/race_hud.h"
#include "content/gameplay/traffic.h"
#include "combat/traffic/roosters.h"
#include "content/stage.h"
#include "content/ui_kit.h"
#include "kits/car/car.h"
#include "kits/minimap/minimap.h"
#include "kits/racing/race_car.h"
#include "kits/racing/race_manager.h"
#include "level/check_point.h"
#include "level/game_manager.h"
#include "level/generate.h"
#include "level/level_data.h"
#include "level/level_stats.h"
#include "level/rotate_checkpoint.h"
#include "level/timer.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle.h"
#include "platform/render/models.h"
#include "platform/render/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"
#include "kits/flight/flight.h"
#include "vehicles/dragon_fly_controller.h"
#include "vehicles/custom_car_control.h"

using namespace platform;
namespace ui = content::ui;

namespace {

constexpr glm::vec4 kRingColour{0.2f, 0.9f, 0.5f, 0.8f};
constexpr float kDialogW = 880.0f;
constexpr float kDialogX = -130.0f;
constexpr glm::vec4 kBarColour{0.85f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kBloodColour{0.8f, 0.0f, 0.0f, 0.35f};
constexpr glm::vec4 kStickRingColour{1.0f, 1.0f, 1.0f, 0.18f};
constexpr glm::vec4 kMapColour{0.06f, 0.08f, 0.12f, 0.7f};
constexpr int kHudText = 36;

// Spawn points carry only a heading, so pitch and roll are reset to zero and whatever spawns there
// stands upright.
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
        if (o.kind == "kill") {
            buildKillObjective(goal);
            stats.objectives.emplace_back(&goal);
            continue;
        }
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
        // The objective shows on the HUD's map while it is the one to reach.
        auto& blip = goal.addComponent<kits::MinimapMarker>();
        blip.color = kRingColour;
        blip.size = 30.0f;
        blip.keepInView = true;
        goal.setActive(false);
        stats.objectives.emplace_back(&goal);
    }
    level.setActive(false);
    return level;
}

// The HUD in the canvas's 1920×1080 units: status rows top-left (health,
// clock, map), the run's counters top-centre, coins, pause and settings
// top-right, the form buttons bottom-right, the stick bottom-left. The
// smallest text (32) still reads at 21 pixels on a 1280×720 screen.
constexpr int kSmallText = 32;
constexpr int kTitleText = 64;
constexpr int kMissionText = 44;
constexpr float kMargin = 30.0f;
constexpr float kRowH = 50.0f;
constexpr float kBarX = 130.0f;
constexpr float kBarW = 380.0f;
constexpr float kFormButtonW = 320.0f;
constexpr float kFormButtonH = 100.0f;
constexpr glm::vec4 kHealthInk{1.0f, 0.45f, 0.45f, 1.0f};
constexpr glm::vec4 kClockInk{0.75f, 0.9f, 1.0f, 1.0f};
constexpr glm::vec4 kCoinRim{0.55f, 0.35f, 0.0f, 1.0f};
constexpr glm::vec4 kPauseColour{0.3f, 0.36f, 0.48f, 1.0f};

// The transform button calling for the player's thumb on the levels that
// teach it: it swells by a tenth (no further than the gap to the next
// column) and flares gold, a beat every 0.8 s.
std::shared_ptr<const AnimatorController> attentionPulse() {
    constexpr float kBeat = 0.8f;
    const glm::vec4 rest = ui::kGreen, flare{1.0f, 0.82f, 0.2f, 1.0f};
    AnimatorController c;
    c.addLayer("Base")
        .addState("Pulse", kBeat, true)
        .track({"", AnimProperty::Scale, {{0.0f, glm::vec3(1.0f)}, {kBeat * 0.5f, glm::vec3(1.1f)}, {kBeat, glm::vec3(1.0f)}}})
        .track({"", AnimProperty::Colour, {{0.0f, rest}, {kBeat * 0.5f, flare}, {kBeat, rest}}});
    return std::make_shared<const AnimatorController>(std::move(c));
}

// A form button of the bottom-right stack: slot 0 lowest, its key in the caption.
Object& formButton(Scene& scene, const char* name, Object& parent, int slot, const char* caption) {
    return ui::button(scene, parent, name, caption, 1.0f, 0.0f, -kMargin, 260.0f + slot * (kFormButtonH + 20.0f),
                      kFormButtonW, kFormButtonH, ui::kGreen, nullptr, {}, {}, kHudText, ui::kPaper, ui::kOutline)
        .object();
}

ButtonShortcut& shortcut(Scene& scene, Object& root, const char* name, std::vector<std::string> keys, const char* button,
                         std::vector<Object*> targets) {
    auto& s = scene.createObject(name, &root).addComponent<ButtonShortcut>();
    s.keys = std::move(keys);
    s.button = button;
    // Targets keep the order they were passed in, which the pause shortcut relies on when it puts
    // the resume button first.
    for (Object* t : targets) s.targets.emplace_back(t);
    return s;
}

// Health and clock rows, each a caption, a bar and its figure.
struct StatusRows {
    // Plain pointers to components the scene's objects own, meant for use while the HUD is being
    // built. Anything kept longer is stored as a Ref.
    Slider* health;
    Text* percent;
    Slider* clock;
    Text* clockText;
    Object* clockCaption;
};

// The clock's figure and the switch that hides its row where a level has no limit.
void addClock(Scene& scene, Object& hud, const StatusRows& rows) {
    // The clock component sits on its own object beside the row. On the caption, bar or figure it
    // would be switched off together with the row it hides and could not bring it back.
    auto& clock = scene.createObject("ClockShown", &hud).addComponent<ClockText>();
    clock.label = Ref<Text>(rows.clockText);
    // All three parts are listed, since the caption, bar and figure are siblings under the HUD
    // with no common parent to switch.
    for (Object* part : {rows.clockCaption, &rows.clock->object(), &rows.clockText->object()}) clock.row.emplace_back(part);
}

StatusRows statusRows(Scene& scene, Object& hud) {
    const float top = -kMargin;
    ui::label(scene, hud, "HealthIcon", "HP", kHudText, 0.0f, 1.0f, kMargin, top, 90.0f, kRowH, kHealthInk,
              Text::Alignment::MiddleLeft, ui::kOutline);
    StatusRows rows{};
    rows.health = &ui::slider(scene, hud, "HealthBar", 0.0f, 1.0f, kBarX, top, kBarW, kRowH, 0.0f,
                              GameManager::kMaxHealth, GameManager::kMaxHealth, false);
    rows.percent = &ui::label(scene, hud, "HealthPercent", "100", kHudText, 0.0f, 1.0f, kBarX + kBarW + 30.0f, top,
                              90.0f, kRowH, ui::kPaper, Text::Alignment::MiddleRight, ui::kOutline);
    ui::label(scene, hud, "PercentSign", "%", kHudText, 0.0f, 1.0f, kBarX + kBarW + 122.0f, top, 40.0f, kRowH,
              ui::kPaper, Text::Alignment::MiddleLeft, ui::kOutline);

    const float clockTop = top - kRowH - 14.0f;
    rows.clockCaption = &ui::label(scene, hud, "ClockIcon", "Time", kSmallText, 0.0f, 1.0f, kMargin, clockTop, 100.0f,
                                   kRowH, kClockInk, Text::Alignment::MiddleLeft, ui::kOutline)
                             .object();
    rows.clock = &ui::slider(scene, hud, "Clock", 0.0f, 1.0f, kBarX, clockTop, kBarW, kRowH, 0.0f, 1.0f, 1.0f, false);
    rows.clockText =
        &ui::label(scene, hud, "ClockText", ClockText::format(0.0f), kHudText, 0.0f, 1.0f, kBarX + kBarW + 34.0f,
                   clockTop, 130.0f, kRowH, kClockInk, Text::Alignment::MiddleLeft, ui::kOutline);
    return rows;
}

void buildStatus(Scene& scene, GameManager& gm, Object& hud) {
    const StatusRows rows = statusRows(scene, hud);
    gm.HealthSlider = Ref<Slider>(rows.health);
    gm.healthPercent = Ref<Text>(rows.percent);
    // Looked up by name and used without a check, so the GameManager object must already exist and
    // carry its Timer before the HUD is built.
    scene.findPath("GameManager")->getComponent<Timer>()->timeSlider = Ref<Slider>(rows.clock);
    addClock(scene, hud, rows);
}

// The map under the status rows. It turns with the player, so the player is
// the dot in its middle, heading up; it zooms to keep the objective and the
// nearest enemies well inside its edge.
kits::Minimap& minimap(Scene& scene, Object& hud) {
    Object& map = ui::box(scene, hud, "Minimap", 0.0f, 1.0f, kMargin, -kMargin - 2.0f * kRowH - 50.0f, 260.0f, 260.0f);
    auto& mapImage = map.addComponent<Image>();
    mapImage.sprite = "Circle";
    mapImage.color = kMapColour;
    auto& m = map.addComponent<kits::Minimap>();
    m.autoRange = true;
    m.minRadarDistance = 50.0f;
    ui::mark(scene, map, "PlayerDot", 0.5f, 0.5f, 0.0f, 0.0f, 22.0f, 22.0f, ui::kPaper);
    return m;
}

// Each pair gets its own small object under the given parent. Here that parent lies inside the
// car's HUD, so the mirrors are active only while that HUD is.
void mirror(Scene& scene, Object& on, Object* source, Object* target) {
    auto& m = scene.createObject("Mirror", &on).addComponent<HudMirror>();
    m.source = Ref<Object>(source);
    m.target = Ref<Object>(target);
}

// Every form's HUD shows the robot HUD's health, clock, counters and map in
// the same places, copied from the widgets the level manager writes (the clock's
// figure reads the clock itself, as the robot HUD's stops while hidden).
void buildFormStatus(Scene& scene, Object& robotHud, Object& formHud) {
    const StatusRows rows = statusRows(scene, formHud);
    addClock(scene, formHud, rows);
    Object& objectives =
        ui::mark(scene, formHud, "ObjectivePanel", 0.5f, 1.0f, 0.0f, -kMargin, 420.0f, 64.0f, ui::kChip, "Rounded")
            .object();
    ui::label(scene, objectives, "Caption", "Objectives", kHudText, 0.0f, 0.5f, 20.0f, 0.0f, 240.0f, 64.0f, ui::kPaper,
              Text::Alignment::MiddleLeft, ui::kOutline);
    Text& count = ui::label(scene, objectives, "ObjectiveCount", "0/0", kHudText, 1.0f, 0.5f, -20.0f, 0.0f, 140.0f,
                            64.0f, ui::kGold, Text::Alignment::MiddleRight, ui::kOutline);
    Object& pointsPanel =
        ui::mark(scene, formHud, "PointsPanel", 0.5f, 1.0f, 0.0f, -kMargin, 420.0f, 64.0f, ui::kChip, "Rounded")
            .object();
    ui::label(scene, pointsPanel, "Caption", "Points", kHudText, 0.0f, 0.5f, 20.0f, 0.0f, 200.0f, 64.0f, ui::kPaper,
              Text::Alignment::MiddleLeft, ui::kOutline);
    Text& points = ui::label(scene, pointsPanel, "Points", "", kHudText, 1.0f, 0.5f, -20.0f, 0.0f, 200.0f, 64.0f,
                             ui::kGold, Text::Alignment::MiddleRight, ui::kOutline);
    pointsPanel.setActive(false);
    Object& map = minimap(scene, formHud).object();
    Object& mirrors = scene.createObject("Mirrors", &formHud);
    const std::pair<const char*, Object*> pairs[] = {
        {"Minimap", &map},
        {"HealthBar", &rows.health->object()},  {"HealthPercent", &rows.percent->object()},
        {"Clock", &rows.clock->object()},
        {"ObjectivePanel", &objectives},        {"ObjectivePanel/ObjectiveCount", &count.object()},
        {"PointsPanel", &pointsPanel},          {"PointsPanel/Points", &points.object()},
    };
    for (const auto& [path, target] : pairs) mirror(scene, mirrors, robotHud.findChild(path), target);
}

// One pause action whatever the form: a form's pause button does what the
// robot HUD's pause button is bound to, even while that one is hidden.
Object& formPauseButton(Scene& scene, GameManager& gm, Object& hud) {
    Object& pause = ui::button(scene, hud, "PauseButton", "Pause (Esc)", 1.0f, 1.0f, -kMargin, -kMargin, 240.0f, 80.0f,
                               kPauseColour, nullptr, {}, {}, kHudText, ui::kPaper, ui::kOutline)
                        .object();
    pause.getComponent<Button>()->addListener([robotPause = Ref<Button>(gm.pauseButton->getComponent<Button>())] {
        Button* b = robotPause.get();
        if (!b) return;
        const auto bindings = b->onClick;
        for (const Button::Binding& binding : bindings) {
            if (Component* target = binding.target.get()) target->call(binding.op, binding.arg);
        }
        b->onClicked.raise();
    });
    return pause;
}

// The run's counters, top-centre: objectives, the level, points.
void buildCounters(Scene& scene, GameManager& gm, Object& hud) {
    Object& objectives =
        ui::mark(scene, hud, "ObjectivePanel", 0.5f, 1.0f, 0.0f, -kMargin, 420.0f, 64.0f, ui::kChip, "Rounded")
            .object();
    ui::label(scene, objectives, "Caption", "Objectives", kHudText, 0.0f, 0.5f, 20.0f, 0.0f, 240.0f, 64.0f, ui::kPaper,
              Text::Alignment::MiddleLeft, ui::kOutline);
    gm.objectCount = Ref<Text>(&ui::label(scene, objectives, "ObjectiveCount", "0/0", kHudText, 1.0f, 0.5f, -20.0f,
                                          0.0f, 140.0f, 64.0f, ui::kGold, Text::Alignment::MiddleRight, ui::kOutline));
    Object& levelPanel =
        ui::mark(scene, hud, "LevelPanel", 0.5f, 1.0f, 0.0f, -kMargin - 74.0f, 300.0f, 52.0f, ui::kChip, "Rounded")
            .object();
    gm.level_number_text =
        Ref<Text>(&ui::label(scene, levelPanel, "LevelNumber", "", kSmallText, 0.5f, 0.5f, 0.0f, 0.0f, 300.0f, 52.0f,
                             ui::kPaper, Text::Alignment::MiddleCenter, ui::kOutline));
    // Points take the objectives' place: a level counts one or the other.
    Object& pointsPanel =
        ui::mark(scene, hud, "PointsPanel", 0.5f, 1.0f, 0.0f, -kMargin, 420.0f, 64.0f, ui::kChip, "Rounded").object();
    ui::label(scene, pointsPanel, "Caption", "Points", kHudText, 0.0f, 0.5f, 20.0f, 0.0f, 200.0f, 64.0f, ui::kPaper,
              Text::Alignment::MiddleLeft, ui::kOutline);
    Text& points = ui::label(scene, pointsPanel, "Points", "", kHudText, 1.0f, 0.5f, -20.0f, 0.0f, 200.0f, 64.0f,
                             ui::kGold, Text::Alignment::MiddleRight, ui::kOutline);
    gm.points = Ref<Text>(&points);
    auto& shown = scene.createObject("PointsShown", &hud).addComponent<ShowWhenFilled>();
    shown.text = gm.points;
    shown.panel = Ref<Object>(&pointsPanel);
    pointsPanel.setActive(false);
}

// Top-right: coins, the pause button, and the camera's settings under them.
void buildCorner(Scene& scene, GameManager& gm, Object& hud) {
    Object& pause = ui::button(scene, hud, "PauseButton", "Pause (Esc)", 1.0f, 1.0f, -kMargin, -kMargin, 240.0f, 80.0f,
                               kPauseColour, nullptr, {}, {}, kHudText, ui::kPaper, ui::kOutline)
                        .object();
    pause.setActive(false);
    gm.pauseButton = Ref<Object>(&pause);

    Object& coins =
        ui::mark(scene, hud, "CoinPanel", 1.0f, 1.0f, -kMargin - 260.0f, -kMargin, 250.0f, 80.0f, ui::kChip, "Rounded")
            .object();
    Object& coin = ui::mark(scene, coins, "CoinIcon", 0.0f, 0.5f, 14.0f, 0.0f, 52.0f, 52.0f, ui::kGold).object();
    ui::label(scene, coin, "Mark", "$", kSmallText, 0.5f, 0.5f, 0.0f, 0.0f, 52.0f, 52.0f, kCoinRim);
    gm.CashTxt = Ref<Text>(&ui::label(scene, coins, "Coins", "0", kHudText, 1.0f, 0.5f, -16.0f, 0.0f, 170.0f, 80.0f,
                                      ui::kGold, Text::Alignment::MiddleRight, ui::kOutline));

    Object& settings = ui::mark(scene, hud, "SettingsPanel", 1.0f, 1.0f, -kMargin, -kMargin - 96.0f, 400.0f, 56.0f,
                                ui::kChip, "Rounded")
                           .object();
    ui::label(scene, settings, "Caption", "Look", kSmallText, 0.0f, 0.5f, 16.0f, 0.0f, 120.0f, 56.0f, ui::kPaper,
              Text::Alignment::MiddleLeft, ui::kOutline);
    Object& sensitivity = ui::box(scene, settings, "Sensitivity", 1.0f, 0.5f, -20.0f, 0.0f, 250.0f, 40.0f);
    auto& sensitivitySlider = sensitivity.addComponent<Slider>();
    sensitivitySlider.addListener([&gm](float v) {
        if (GameManager::instance) gm.ChangeSenstivity(v);
    });
    gm.senstivitySlider = Ref<Slider>(&sensitivitySlider);
}

void buildMissionDialog(Scene& scene, GameManager& gm, Object& dialogCanvas) {
    // The dialog is the one thing to read while it is up: a shade over the
    // whole HUD dims it and takes the presses meant for it, and the card is
    // solid, so no button shows through or half across its edge.
    Object& backdrop = ui::shade(scene, dialogCanvas, "MissionBackdrop");
    backdrop.setActive(false);
    // Left of the middle and a little up, clear of the form buttons' columns,
    // the stick, the map and the counters on every screen from 16:9 to the
    // widest phones.
    Object& dialog =
        ui::card(scene, dialogCanvas, "MissionDialog", 0.5f, 0.5f, kDialogX, 40.0f, kDialogW, 620.0f, ui::kDialog);
    dialog.addComponent<ShowWhileShown>().other = Ref<Object>(&backdrop);
    dialog.addComponent<Dialog>();
    ui::label(scene, dialog, "Title", "Mission", kTitleText, 0.5f, 1.0f, 0.0f, -24.0f, kDialogW - 80.0f, 90.0f,
              ui::kGold, Text::Alignment::MiddleCenter, ui::kOutline);
    Object& mission = ui::box(scene, dialog, "MissionText", 0.5f, 0.5f, 0.0f, 10.0f, kDialogW - 80.0f, 330.0f);
    gm.missionText = Ref<Text>(&content::addLabel(mission, "", kMissionText, Text::Alignment::UpperCenter));
    mission.addComponent<AudioSource>().clip = "click";
    Object& openWorld = ui::box(scene, dialog, "OpenWorldText", 0.5f, 0.5f, 0.0f, 10.0f, kDialogW - 80.0f, 330.0f);
    gm.OpenWorldText = Ref<Text>(&content::addLabel(openWorld, "", kMissionText, Text::Alignment::UpperCenter));
    openWorld.addComponent<AudioSource>().clip = "click";
    Object& close = ui::button(scene, dialog, "CloseButton", "Start", 0.5f, 0.0f, 0.0f, 40.0f, 300.0f, 100.0f,
                               ui::kGreen, nullptr, {}, {}, kHudText, ui::kPaper, ui::kOutline)
                        .object();
    close.getComponent<Button>()->bind(gm, "DeactiveMissionDialog");
    dialog.setActive(false);
    gm.missionInstructionBox = Ref<Object>(&dialog);
}

void buildHud(Scene& scene, GameManager& gm) {
    Object& hud = ui::canvas(scene, "RobotCanvas", 0, false);
    hud.setActive(false);
    gm.robotPlayerCanvas = Ref<Object>(&hud);

    buildStatus(scene, gm, hud);
    buildCounters(scene, gm, hud);
    buildCorner(scene, gm, hud);

    Object& kill = ui::notice(scene, hud, "KillNotice", "+200", kTitleText, 0.5f, 0.5f, 0.0f, 200.0f, 500.0f, 70.0f,
                              ui::kGold, ui::kClear, ui::kOutline);
    gm.KillTxtObj = Ref<Object>(&kill);
    Object& dontHarm = ui::notice(scene, hud, "DontHarmCivilians", "Do not harm civilians", kHudText, 0.5f, 0.5f, 0.0f,
                                  120.0f, 700.0f, 60.0f, kHealthInk, ui::kClear, ui::kOutline);
    gm.DontHarmCivilians = Ref<Object>(&dontHarm);
    Object& warning = ui::notice(scene, hud, "WarningBuzzer", "Take to the air!", kHudText, 0.5f, 0.5f, 0.0f, 280.0f,
                                 600.0f, 60.0f, kHealthInk, ui::kClear, ui::kOutline);
    gm.warning_buzzer = Ref<Object>(&warning);

    Object& joystick = ui::box(scene, hud, "JoystickRegion", 0.0f, 0.0f, 80.0f, 60.0f, 300.0f, 300.0f);
    joystick.addComponent<VirtualJoystick>();
    ui::mark(scene, joystick, "Ring", 0.5f, 0.5f, 0.0f, 0.0f, 300.0f, 300.0f, kStickRingColour);
    ui::notice(scene, joystick, "Hint", "Move with the stick", kSmallText, 0.5f, 1.0f, 0.0f, 50.0f, 400.0f, 50.0f,
               ui::kPaper, ui::kClear, ui::kOutline);
    joystick.setActive(false);
    gm.joystickRegion = Ref<Object>(&joystick);

    // Low and left of the form buttons, so the camera's drag area lies under
    // neither them nor the notices over the middle of the screen.
    // Left of the two columns of form buttons, low, clear of the notices mid-screen.
    Object& pad = ui::box(scene, hud, "TouchPad", 1.0f, 0.0f, -650.0f, 60.0f, 420.0f, 440.0f);
    gm.touchTrackPad = Ref<TouchPad>(&pad.addComponent<TouchPad>());

    Object& transform = formButton(scene, "TransformButton", hud, 0, "Car  [T]");
    transform.getComponent<Button>()->bind(gm, "TransformToCar");
    // Off unless the level asks for it (the level manager switches it at start).
    auto& pulse = transform.addComponent<Animator>();
    pulse.setController(attentionPulse());
    pulse.setEnabled(false);
    gm.transform_button = Ref<Object>(&transform);
    Object& leave = formButton(scene, "LeaveMeAlone", hud, 2, "Enemies off");
    leave.getComponent<Button>()->bind(gm, "LeaveMeAlone");
    ui::mark(scene, leave, "Off", 1.0f, 1.0f, -8.0f, -8.0f, 28.0f, 28.0f, kBarColour).object().setActive(false);
    leave.setActive(false);
    gm.LeaveMeAloneBtn = Ref<Object>(&leave);

    gm.Map = Ref<kits::Minimap>(&minimap(scene, hud));
    gm.Map->setMaxRadarDistance(250.0f);

    Object& overlays = ui::canvas(scene, "OverlayCanvas", 5);
    Object& blood = ui::shade(scene, overlays, "BloodPanel", kBloodColour, false);
    blood.setActive(false);
    gm.BloodPanel = Ref<Object>(&blood);
    Object& fade = ui::shade(scene, overlays, "FadeImage", {0, 0, 0, 1}, false);
    fade.setActive(false);
    gm.img = Ref<Image>(fade.getComponent<Image>());

    Object& dialogCanvas = ui::canvas(scene, "MissionCanvas", 10);
    buildMissionDialog(scene, gm, dialogCanvas);

    Object& result =
        ui::card(scene, dialogCanvas, "MultiplayerResult", 0.5f, 0.5f, 0.0f, 0.0f, 800.0f, 400.0f, ui::kDialog);
    result.addComponent<Dialog>();
    ui::label(scene, result, "Title", "Your place", kHudText, 0.5f, 1.0f, 0.0f, -24.0f, 700.0f, 80.0f, ui::kPaper,
              Text::Alignment::MiddleCenter, ui::kOutline);
    gm.rank_text = Ref<Text>(&ui::label(scene, result, "Rank", "", kTitleText, 0.5f, 0.5f, 0.0f, 50.0f, 360.0f, 100.0f,
                                        ui::kGold, Text::Alignment::MiddleCenter, ui::kOutline));
    ui::button(scene, result, "Continue", "Continue", 0.5f, 0.0f, 0.0f, 40.0f, 300.0f, 100.0f, ui::kGreen, nullptr, {},
               {}, kHudText, ui::kPaper, ui::kOutline)
        .object()
        .getComponent<Button>()
        ->bind(gm, "off_multiplayer_race_end");
    result.setActive(false);
    gm.multiplayer_new_screen = Ref<Object>(&result);

    Object& carHud = ui::canvas(scene, "CarCanvas", 0, false);
    buildFormStatus(scene, hud, carHud);
    formPauseButton(scene, gm, carHud);
    Object& toRobot = formButton(scene, "RobotButton", carHud, 0, "Robot  [T]");
    toRobot.getComponent<Button>()->bind(gm, "TransformToRobot");
    Object& fly = formButton(scene, "FlyButton", carHud, 1, "Fly  [G]");
    fly.getComponent<Button>()->bind(gm, "TransformToFlyingCar");
    // The siren is the car's: the change into the car shows it, the change back hides it.
    Object& siren = formButton(scene, "SirenButton", carHud, 2, "Siren  [H]");
    gm.siren_btn = Ref<Object>(&siren);
    carHud.setActive(false);
    gm.vehiclePlayerCanvas = Ref<Object>(&carHud);
    Object& flyHud = ui::canvas(scene, "FlyingCarCanvas", 0, false);
    buildFormStatus(scene, hud, flyHud);
    formPauseButton(scene, gm, flyHud);
    // Over where the form buttons stack, so the thumb that flies finds it.
    const float throttleY = 260.0f + 2.0f * (kFormButtonH + 20.0f);
    ui::label(scene, flyHud, "ThrottleCaption", "Throttle  R / F", kSmallText, 1.0f, 0.0f, -kMargin, throttleY + 60.0f,
              kFormButtonW, 50.0f, ui::kPaper, Text::Alignment::MiddleLeft, ui::kOutline);
    Object& throttle = ui::box(scene, flyHud, "Throttle", 1.0f, 0.0f, -kMargin, throttleY, kFormButtonW, 56.0f);
    gm.trottle_slider = Ref<Slider>(&throttle.addComponent<Slider>());
    flyHud.setActive(false);
    gm.flyingCarCanvas = Ref<Object>(&flyHud);
}

// Keys and pad buttons work the HUD the way a tap would: whichever HUD is up
// offers its own button, and a pause panel takes the key that opened it. Built
// once the match flow's panels exist.
void buildShortcuts(Scene& scene, GameManager& gm) {
    Object* transform = scene.findPath("RobotCanvas/TransformButton");
    Object* toRobot = scene.findPath("CarCanvas/RobotButton");
    Object* fly = scene.findPath("CarCanvas/FlyButton");
    Object& keys = scene.createObject("HudShortcuts");
    shortcut(scene, keys, "Transform", {"T"}, "Transform",
             {transform, toRobot, scene.findPath("HeliCanvas/RobotButton"), scene.findPath("DragonCanvas/RobotButton")});
    shortcut(scene, keys, "Fly", {"G"}, "",
             {fly, scene.findPath("DragonCanvas/FlyButton"), scene.findPath("DragonCanvas/WalkButton")});
    // The dragon breathes fire on the fire button of the keys and the pad.
    shortcut(scene, keys, "DragonFire", {}, "Fire1",
             {scene.findPath("DragonCanvas/FlyFireButton"), scene.findPath("DragonCanvas/FireButton")});
    shortcut(scene, keys, "Gun", {"Q"}, "SwitchGun", {scene.findPath("RobotCanvas/GunButton")});
    shortcut(scene, keys, "Siren", {"H"}, "", {gm.siren_btn.get()});
    // The pause panel's Resume first, then whichever HUD is up.
    std::vector<Object*> pauseTargets{gm.pauseButton.get()};
    for (const char* path : {"CarCanvas/PauseButton", "FlyingCarCanvas/PauseButton", "HeliCanvas/PauseButton",
                             "DragonCanvas/PauseButton", "RaceCanvas/Figures/PauseButton"}) {
        if (Object* o = scene.findPath(path)) pauseTargets.push_back(o);
        else Log::warning(std::string("HUD shortcuts: no ") + path + " to pause with");
    }
    if (Object* resume = scene.findPath("MatchCanvas/PausePanel/Card/ResumeButton")) pauseTargets.insert(pauseTargets.begin(), resume);
    shortcut(scene, keys, "Pause", {"Escape", "P"}, "Pause", pauseTargets);
}

// The rivals of a race, each a car of the racing kit on its own pace: the
// quickest a lap's worth ahead of a careful player, the slowest beatable by
// anyone who keeps off the walls.
struct RivalLook {
    const char* name;
    float speed;  // m/s it aims for on the straights
    float lane;   // metres right of the road's middle
    glm::vec4 colour;
};
constexpr RivalLook kRivals[] = {
    {"Rival1", 15.0f, -2.0f, {0.85f, 0.2f, 0.2f, 1.0f}},
    {"Rival2", 13.5f, 2.0f, {0.2f, 0.75f, 0.3f, 1.0f}},
    {"Rival3", 12.0f, 0.0f, {0.6f, 0.3f, 0.8f, 1.0f}},
};
constexpr glm::vec3 kRivalHalf{0.9f, 0.45f, 2.0f};
constexpr float kGridLift = 0.9f;

Object& buildRival(Scene& scene, Object& parent, const RivalLook& look) {
    Object& car = scene.createObject(look.name, &parent);
    car.addComponent<BoxCollider>().size = 2.0f * kRivalHalf;
    car.addComponent<Rigidbody>().mass = 1200.0f;
    car.addComponent<Vehicle>().addStandardWheels(kRivalHalf, 0.35f);
    car.addComponent<kits::Racer>();
    auto& driver = car.addComponent<kits::RaceDriver>();
    driver.speed = look.speed;
    driver.laneOffset = look.lane;
    // The kit's controller: a top speed and a boost the driver spends on the
    // straights, held full from half a minute in.
    car.addComponent<kits::RaceCarController>();
    car.addComponent<CustomCarControl>();
    auto& blip = car.addComponent<kits::MinimapMarker>();
    blip.color = look.colour;
    Object& looks = spawnModel(scene, Model::Car, look.colour, &car);
    looks.transform().setLocalPosition({0.0f, -0.7f, 0.0f});
    looks.transform().setLocalScale({1.8f, 1.6f, 2.0f});
    return car;
}

// The tracks, the race manager and the rivals. The rivals come before the
// player's car in the scene, so the grid puts the player behind them.
void buildTracks(Scene& scene, GameManager& gm, const std::vector<TrackData>& tracks) {
    Object& root = scene.createObject("MultiplayerTracks");
    for (size_t t = 0; t < tracks.size(); ++t) {
        Object& env = scene.createObject("Track" + std::to_string(t), &root);
        Object& path = scene.createObject("Path", &env);
        for (size_t i = 0; i < tracks[t].path.size(); ++i)
            scene.createObject("Waypoint" + std::to_string(i), &path).transform().setPosition(tracks[t].path[i]);
        Object& grid = scene.createObject("Grid", &env);
        // The data's grid lies on the road; the cars stand on their wheels
        // above it, so none starts half sunk in the road and jumps out of it.
        for (size_t i = 0; i < tracks[t].spawnPoints.size(); ++i) {
            Object& slot = scene.createObject("Slot" + std::to_string(i), &grid);
            place(slot, tracks[t].spawnPoints[i]);
            slot.transform().setPosition(slot.transform().position() + glm::vec3(0.0f, kGridLift, 0.0f));
        }
        // The track's own data pays a won race; one without a reward pays the default, logged.
        if (tracks[t].reward) env.addComponent<LevelStats>().reward = *tracks[t].reward;
        env.setActive(false);
        gm.multiplayer_env.emplace_back(&env);
    }
    Object& race = scene.createObject("RaceManager");
    auto& manager = race.addComponent<kits::RaceManager>();
    manager.autoStart = false;
    manager.endWhenPlayerIsLast = true;
    manager.raceEndTarget = Ref<Object>(scene.findPath("GameManager"));
    manager.raceEndOperation = "multiplayer_race_end";
    // Crossing the line turns the car back into the robot under confetti.
    manager.finishTarget = manager.raceEndTarget;
    manager.finishOperation = "TransformToRobot_multiplayer_effect";
    gm.race_manager = Ref<kits::RaceManager>(&manager);

    Object& rivals = scene.createObject("Rivals");
    for (const RivalLook& look : kRivals) buildRival(scene, rivals, look);
    rivals.setActive(false);
    gm.multiplayer_GO.emplace_back(&rivals);
}

// The race's HUD: the place, the lap and the race clock top-left with the
// map under them, the pause button top-right. Shown only in a race.
void buildRaceHud(Scene& scene, GameManager& gm) {
    Object& hud = ui::canvas(scene, "RaceCanvas", 0, false);
    Object& figures = scene.createObject("Figures", &hud);
    figures.addComponent<RectLayout>().stretch();
    auto row = [&](const char* name, const char* caption, int index, glm::vec4 colour) -> Text& {
        const float y = -kMargin - static_cast<float>(index) * (kRowH + 36.0f);
        Object& box =
            ui::mark(scene, figures, name, 0.0f, 1.0f, kMargin, y, 420.0f, kRowH + 24.0f, ui::kChip, "Rounded")
                .object();
        ui::label(scene, box, "Caption", caption, kHudText, 0.0f, 0.5f, 20.0f, 0.0f, 200.0f, kRowH, ui::kPaper,
                  Text::Alignment::MiddleLeft, ui::kOutline);
        return ui::label(scene, box, "Value", "", kTitleText * 3 / 4, 1.0f, 0.5f, -20.0f, 0.0f, 200.0f, kRowH, colour,
                         Text::Alignment::MiddleRight, ui::kOutline);
    };
    auto& figuresHud = hud.addComponent<RaceHud>();
    figuresHud.position = Ref<Text>(&row("Position", "Position", 0, ui::kGold));
    figuresHud.lap = Ref<Text>(&row("Lap", "Lap", 1, ui::kPaper));
    figuresHud.clock = Ref<Text>(&row("RaceClock", "Time", 2, kClockInk));
    figuresHud.panel = Ref<Object>(&figures);
    kits::Minimap& map = minimap(scene, figures);
    map.object().getComponent<RectLayout>()->place(0.0f, 1.0f, kMargin, -kMargin - 3.0f * (kRowH + 36.0f), 260.0f, 260.0f);
    figuresHud.map = Ref<kits::Minimap>(&map);
    formPauseButton(scene, gm, figures);
    hud.setActive(false);
    gm.multiplayer_GO.emplace_back(&hud);
}

// A stick at the bottom left of a flying HUD, where the robot's is.
Object& flightStick(Scene& scene, const char* name, Object& hud) {
    Object& stick = ui::box(scene, hud, name, 0.0f, 0.0f, 80.0f, 60.0f, 300.0f, 300.0f);
    stick.addComponent<VirtualJoystick>();
    ui::mark(scene, stick, "Ring", 0.5f, 0.5f, 0.0f, 0.0f, 300.0f, 300.0f, kStickRingColour);
    return stick;
}

// A button of the bottom-right stack (column 0 at the edge, 1 beside it)
// that holds a virtual button while a finger is on it, as its key does.
// Slots from 2 up stay clear of the HUD's Robot button.
Object& holdButton(Scene& scene, const char* name, Object& hud, int column, int slot, const char* caption,
                   const char* held) {
    Object& o = ui::button(scene, hud, name, caption, 1.0f, 0.0f, -kMargin - column * (kFormButtonW + 20.0f),
                           260.0f + slot * (kFormButtonH + 20.0f), kFormButtonW, kFormButtonH, ui::kGreen, nullptr, {},
                           {}, kHudText, ui::kPaper, ui::kOutline)
                    .object();
    o.addComponent<VirtualButton>().buttonName = held;
    return o;
}

// The flyers' own controls: the helicopter's stick, up and down; the
// dragon's flight panel, walking stick, fly and walk buttons and its two
// breaths; the flying car's stick and throttle keys.
void buildFlightControls(Scene& scene, GameManager& gm) {
    if (gm.heliCanvas) {
        Object& hud = *gm.heliCanvas;
        flightStick(scene, "Stick", hud);
        holdButton(scene, "UpButton", hud, 0, 3, "Up  [Space]", "Jump");
        holdButton(scene, "DownButton", hud, 0, 2, "Down  [Shift]", "Fire3");
    }
    DragonFlyController* dragon = gm.dragonPlayer ? gm.dragonPlayer->getComponent<DragonFlyController>() : nullptr;
    if (gm.dragonCanvas && dragon) {
        Object& hud = *gm.dragonCanvas;
        if (auto* panel = dragon->helicontrolpanel.get()) {
            panel->stick = Ref<Object>(&flightStick(scene, "FlightStick", hud));
            panel->upButton = Ref<Object>(&holdButton(scene, "UpButton", hud, 1, 3, "Up  [Space]", "Jump"));
            panel->downButton = Ref<Object>(&holdButton(scene, "DownButton", hud, 1, 2, "Down  [Shift]", "Fire3"));
            for (const Ref<Object>& w : {panel->stick, panel->upButton, panel->downButton}) w->setActive(false);
        }
        Object& fly = formButton(scene, "FlyButton", hud, 2, "Fly  [G]");
        fly.getComponent<Button>()->bind(*dragon, "FlyingDragon");
        Object& walk = formButton(scene, "WalkButton", hud, 2, "Land  [G]");
        walk.getComponent<Button>()->bind(*dragon, "WalkDragon");
        Object& breath = formButton(scene, "FireButton", hud, 3, "Fire  [Ctrl]");
        breath.getComponent<Button>()->bind(*dragon, "GroundAttack");
        breath.getComponent<Button>()->bind(*dragon, "pointdownfire");
        Object& airBreath = formButton(scene, "FlyFireButton", hud, 3, "Fire  [Ctrl]");
        airBreath.getComponent<Button>()->bind(*dragon, "GroundAttack_2");
        airBreath.getComponent<Button>()->bind(*dragon, "pointdownfire");
        Object& walkStick = flightStick(scene, "WalkStick", hud);
        dragon->flyButton = Ref<Object>(&fly);
        dragon->flycontrol = {Ref<Object>(&walk)};
        dragon->Flyfire = Ref<Object>(&airBreath);
        dragon->walkcontrol = {Ref<Object>(&walkStick), Ref<Object>(&breath)};
        for (Object* o : {&fly, &walk, &breath, &airBreath, &walkStick}) o->setActive(false);
    }
    if (gm.flyingCarCanvas) {
        flightStick(scene, "Stick", *gm.flyingCarCanvas);
        if (gm.trottle_slider) fitThrottleKeys(*gm.trottle_slider);
    }
}

// The flying forms' HUDs show the level's status and pause like the others.
void buildFlightHuds(Scene& scene, GameManager& gm) {
    for (const Ref<Object>& hud : {gm.heliCanvas, gm.dragonCanvas}) {
        if (!hud || !gm.robotPlayerCanvas) continue;
        buildFormStatus(scene, *gm.robotPlayerCanvas, *hud);
        formPauseButton(scene, gm, *hud);
    }
    buildFlightControls(scene, gm);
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
    // The Sky object comes from buildStage and is used without a check, so this has to stay after
    // that call.
    hazeSkyIntoFog(*scene.find("Sky")->getComponent<Sky>());
}

void buildGamePlay(Scene& scene) {
    buildLight(scene);
    buildCity(scene);
    const std::optional<LevelSet> levels = loadLevelSet(cityLevelBounds());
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
    for (size_t i = 0; i < levels->career.size(); ++i) {
        Object& level = buildLevel(scene, levelRoot, "CareerLevel" + std::to_string(i), levels->career[i]);
        gm.Levels.emplace_back(&level);
        const auto& spawns = levels->career[i].spawnPoints;
        if (!spawns.empty()) buildLevelTraffic(scene, level, static_cast<int>(i), spawns.front().position, spawns.front().yawDeg);
    }
    if (levels->career.size() > RoosterEnabler::kRoosterLevel && !levels->career[RoosterEnabler::kRoosterLevel].spawnPoints.empty())
        buildRoosters(scene, levels->career[RoosterEnabler::kRoosterLevel].spawnPoints.front().position);
    for (size_t i = 0; i < levels->truck.size(); ++i)
        gm.Levels_Truck.emplace_back(&buildLevel(scene, levelRoot, "TruckLevel" + std::to_string(i), levels->truck[i]));
    // Every point level has the one name others find the active point level by;
    // only the level being played is active, so a lookup finds that one.
    for (size_t i = 0; i < levels->point.size(); ++i)
        gm.Levels_Point.emplace_back(&buildLevel(scene, levelRoot, "PointBasedLevel", levels->point[i]));
    Object& openWorld = scene.createObject("OpenWorldSpawn");
    place(openWorld, levels->openWorldSpawn);
    gm.SpawnPointForOpenWorld = Ref<Object>(&openWorld);

    buildTracks(scene, gm, levels->multiplayer);
    buildHud(scene, gm);
    buildRaceHud(scene, gm);
    buildForms(scene, gm);
    buildFlightHuds(scene, gm);
    buildPlayerWeapons(scene, gm);
    buildEnemies(scene, gm);
    buildLevelExtras(scene, gm);
    // After the HUD and the forms' canvases, whose pause button and canvases the flow takes over.
    buildMatchFlow(scene, manager);
    buildShortcuts(scene, gm);
}

}  // namespace

// Registers the scene under this name; the macro supplies the scene variable that the body passes
// on.
MECHDRIVE_SCENE("GamePlay", 3) { buildGamePlay(scene); }
