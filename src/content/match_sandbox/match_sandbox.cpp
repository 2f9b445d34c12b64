// A small stage for the match flow: a stand-in level manager with a player
// box, three levels and a clock, the match flow's panels, and a HUD whose
// buttons win, die, run the clock out or pause, so a script plays every end
// of a run by clicks.
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "content/gameplay/match_flow.h"
#include "content/stage.h"
#include "content/ui_kit.h"
#include "match/hand_over.h"
#include "match/ui_manager.h"
#include "platform/audio/audio.h"
#include "platform/platform.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"
#include "progress/keys.h"

using namespace platform;
namespace kit = content::ui;

// Just enough of a level manager for the match flow to talk to: what the
// flow asks of a level, and the three outcomes it hands over.
class MatchLevelStandIn : public Behaviour, public MatchLevel {
public:
    Ref<Object> activePlayer;
    Ref<Object> activeLevel;
    Ref<Object> heliCanvas;
    Ref<Object> robotPlayerCanvas;
    Ref<AudioSource> myAudio;
    std::vector<Ref<Object>> Levels;
    // Read once from saved progress in onAwake, which overwrites a value set earlier. Changing the
    // saved level during a run isn't picked up.
    int levelNo = 0;
    int reward = 250;
    // Counts down in onFrame while above zero. Reaching zero doesn't end the run by itself;
    // TimeOut does that.
    float timeLeft = 30.0f;
    bool gun_is_activated = true;
    // Both counters go up once for each matching call from the flow, so a script can check how
    // often it asked. No sound is played and levelNo isn't changed.
    int victorySounds = 0;
    int levelNumberWrites = 0;

    void play_victory_sounds() override { ++victorySounds; }
    void stop_victory_sounds() override {}
    void reset_level_no() override { ++levelNumberWrites; }
    // The player box has no health to bring back.
    void RevivePlayer(float) override {}
    void restartRunOutClock() override {
        // Refills a clock that has run out and leaves a running one alone: a revive with 12
        // seconds left keeps the 12. The test includes negative values because the last frame can
        // step past zero, as from 0.01 to -0.006.
        if (timeLeft <= 0.0f) timeLeft = kReviveClockSeconds;
    }

    Object* playerForm() const override { return activePlayer.get(); }
    bool gunDrawn() const override { return gun_is_activated; }
    AudioSource* levelAudio() const override { return myAudio.get(); }
    Object* advertLoader() const override { return nullptr; }
    // The robot's canvas isn't listed here because it serves as the run's HUD, returned by the
    // next method.
    std::vector<Object*> formCanvases() const override { return {heliCanvas.get()}; }
    std::vector<Object*> runHud() const override { return {robotPlayerCanvas.get()}; }
    int playedLevel(LevelList) const override { return levelNo; }
    // Only career levels: the stage has no truck, point or race list.
    int levelCount(LevelList list) const override {
        // These three lists share the same level objects, so each reports three on this stage. The
        // others report 0, while playedLevel gives the same number whatever the list.
        const bool career = list == LevelList::Career || list == LevelList::Zombie || list == LevelList::Titan;
        return career ? static_cast<int>(Levels.size()) : 0;
    }
    int levelReward() const override { return reward; }

    void Win() { handOver(true, 3.0f); }
    void Die() { handOver(false, 2.0f); }
    void TimeOut() {
        // The clock is emptied before the hand-over, so a later restartRunOutClock sees a run that
        // ended on time and refills it. Die leaves the clock as it is.
        timeLeft = 0.0f;
        handOver(false, 0.0f);
    }

protected:
    void onAwake() override { levelNo = progress::keys::CurrentLevel.get(); }
    void onFrame(const Frame& frame) override {
        if (timeLeft > 0.0f) timeLeft -= frame.dt;
    }

private:
    void handOver(bool won, float delay) {
        // The flow is looked up at each call because buildMatchFlow runs after this component is
        // added. With no flow on the same object the outcome is dropped.
        if (MatchFlow* flow = object().getComponent<MatchFlow>()) flow->GameOverUI(won, delay);
    }
};

// The stage's buttons call Win, Die and TimeOut by these names, so a rename has to be made in both
// places.
MECHDRIVE_CLASS(MatchLevelStandIn) {
    cls.field("activePlayer", &MatchLevelStandIn::activePlayer)
        .field("activeLevel", &MatchLevelStandIn::activeLevel)
        .field("heliCanvas", &MatchLevelStandIn::heliCanvas)
        .field("robotPlayerCanvas", &MatchLevelStandIn::robotPlayerCanvas)
        .field("myAudio", &MatchLevelStandIn::myAudio)
        .field("Levels", &MatchLevelStandIn::Levels)
        .field("levelNo", &MatchLevelStandIn::levelNo)
        .field("reward", &MatchLevelStandIn::reward)
        .field("timeLeft", &MatchLevelStandIn::timeLeft)
        .field("gun_is_activated", &MatchLevelStandIn::gun_is_activated)
        .field("victorySounds", &MatchLevelStandIn::victorySounds)
        .field("levelNumberWrites", &MatchLevelStandIn::levelNumberWrites)
        .op("play_victory_sounds", &MatchLevelStandIn::play_victory_sounds)
        .op("stop_victory_sounds", &MatchLevelStandIn::stop_victory_sounds)
        .op("reset_level_no", &MatchLevelStandIn::reset_level_no)
        .op("Win", &MatchLevelStandIn::Win)
        .op("Die", &MatchLevelStandIn::Die)
        .op("TimeOut", &MatchLevelStandIn::TimeOut);
}

namespace {

constexpr glm::vec4 kGround{0.4f, 0.46f, 0.4f, 1.0f};
constexpr glm::vec4 kPlayer{0.25f, 0.5f, 0.95f, 1.0f};
constexpr glm::vec4 kHudButton{0.85f, 0.87f, 0.92f, 1.0f};
constexpr glm::vec4 kHudInk{0.1f, 0.1f, 0.12f, 1.0f};
constexpr int kLevels = 3;

// One of the column of test buttons down the left edge, `row` from the top.
void hudButton(Scene& scene, Object& hud, const std::string& name, const std::string& caption, int row,
               Component& target, const char* op) {
    // Measured down from the top left corner. Rows are 130 apart and buttons 110 high, which
    // leaves gaps of 20: row 0 starts at -40 and row 3 at -430.
    kit::button(scene, hud, name, caption, 0.0f, 1.0f, 40.0f, -40.0f - 130.0f * static_cast<float>(row), 380.0f, 110.0f,
                kHudButton, &target, op, {}, 44, kHudInk);
}

}  // namespace

MECHDRIVE_SCENE("MatchSandbox", 106) {
    content::buildStage(scene, {.cameraPosition = {0.0f, 6.0f, -10.0f}, .cameraTarget = {0.0f, 1.0f, 0.0f}});
    Object& ground = scene.createObject("Ground");
    ground.transform().setLocalScale({2.0f, 1.0f, 2.0f});
    content::addMesh(ground, PrimitiveShape::Plane, kGround);
    Object& player = scene.createObject("Player");
    player.transform().setPosition({0.0f, 1.0f, 0.0f});
    content::addMesh(player, PrimitiveShape::Box, kPlayer);
    player.addComponent<AudioSource>().clip = "engine";

    Object& manager = scene.createObject("LevelManager");
    auto& level = manager.addComponent<MatchLevelStandIn>();
    level.myAudio = Ref<AudioSource>(&manager.addComponent<AudioSource>());
    level.activePlayer = Ref<Object>(&player);
    for (int i = 0; i < kLevels; ++i) {
        // Empty objects: levelCount needs nothing more from them than their number.
        Object& l = scene.createObject("Level" + std::to_string(i), &manager);
        level.Levels.emplace_back(&l);
    }

    Object& hud = scene.createObject("Hud");
    hud.addComponent<Canvas>();
    Object& robotHud = scene.createObject("RobotHud", &hud);
    robotHud.addComponent<RectLayout>().stretch();
    level.robotPlayerCanvas = Ref<Object>(&robotHud);
    Object& heliHud = scene.createObject("HeliHud", &hud);
    heliHud.addComponent<RectLayout>().stretch();
    // The run starts in robot form, so the helicopter's canvas begins hidden.
    heliHud.setActive(false);
    level.heliCanvas = Ref<Object>(&heliHud);

    // Has to come before the next line, which dereferences the manager's UIManager without a
    // check; nothing earlier in this scene adds one.
    buildMatchFlow(scene, manager);
    auto& ui = *manager.getComponent<UIManager>();
    // Placed under the robot HUD, so it disappears whenever that HUD is hidden.
    ui.Crosshair_obj = Ref<Object>(&scene.createObject("Crosshair", &robotHud));

    // The buttons also hang from the robot HUD, which runHud returns, so hiding the run's HUD
    // takes them off the screen. Pause goes to the UI manager and the three outcomes go to the
    // level.
    int row = 0;
    hudButton(scene, robotHud, "PauseButton", "Pause", row++, ui, "Pause");
    hudButton(scene, robotHud, "WinButton", "Win", row++, level, "Win");
    hudButton(scene, robotHud, "DieButton", "Die", row++, level, "Die");
    hudButton(scene, robotHud, "TimeOutButton", "Time out", row++, level, "TimeOut");
}
