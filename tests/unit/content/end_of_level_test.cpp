#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/game_manager.h"
#include "match/ui_manager.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render/components.h"
#include "platform/scene.h"
#include "platform/widgets.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;
const char* const kHuds[] = {"RobotCanvas", "CarCanvas", "FlyingCarCanvas", "HeliCanvas", "DragonCanvas"};

// A career level won on the scene's own flow, watched frame by frame from
// the winning objective to the win panel.
class EndOfLevel : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Prefs::deleteAll();
        Prefs::setInt("mode_is", progress::kCareer);
        Prefs::setInt("CurrentLevel", 1);
        Prefs::setInt("UnlockedLevels", 1);
        ASSERT_TRUE(engine.loadScene("GamePlay"));
        scene = engine.activeScene();
        gm = scene->findPath("GameManager")->getComponent<GameManager>();
        ui = scene->findPath("GameManager")->getComponent<UIManager>();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(ui, nullptr);
        run(0.5);
        gm->DeactiveMissionDialog();
        run(0.5);
        ASSERT_EQ(gm->levelObj.size(), 1u);
    }
    void TearDown() override { Log::setEcho(true); }

    void run(double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) engine.step(kFrame);
    }
    Object* find(const char* path) const { return scene->findPath(path); }
    bool shown(const char* path) const {
        const Object* o = find(path);
        return o && o->activeInHierarchy();
    }
    // How dark the curtain makes the screen: 0 with it away, 1 black.
    float curtain() const {
        const Object* fade = find("MatchCanvas/Fade");
        if (!fade || !fade->activeInHierarchy()) return 0.0f;
        return fade->getComponent<Image>()->color.a;
    }

    Engine engine;
    Scene* scene = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
};

}  // namespace

// The fade goes to black and back, never black over what it should show:
// the lead-in shows the level, the celebration its dance, the interlude its
// card, and the win panel comes up in full.
TEST_F(EndOfLevel, EveryStageIsSeenAndNoneIsBlankOrStill) {
    const Object* mid = find("MatchCanvas/MidLoadPanel");
    const Object* fade = find("MatchCanvas/Fade");
    ASSERT_NE(mid, nullptr);
    ASSERT_NE(fade, nullptr);
    // The interlude's card is drawn over the curtain, the celebration under it.
    const Object* canvas = find("MatchCanvas");
    auto at = [&](const Object* o) {
        for (size_t i = 0; i < canvas->childCount(); ++i)
            if (canvas->child(i) == o) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GT(at(mid), at(fade));
    EXPECT_LT(at(find("MatchCanvas/CelebrationPanel")), at(fade));

    gm->UpdateObjective();
    ASSERT_TRUE(gm->winReported);
    const Animator* dancer = ui->celeberation_player.get();
    ASSERT_NE(dancer, nullptr);
    const Object* hips = dancer->object().findChild("Hips");
    ASSERT_NE(hips, nullptr);

    double t = 0.0, leadIn = -1.0, blackFrames = 0, danceSeen = 0, cardSeen = 0;
    std::vector<glm::vec3> poses;
    float lastFill = -1.0f;
    int fillRises = 0;
    while (!shown("MatchCanvas/WinPanel") && t < 25.0) {
        engine.step(kFrame);
        t += kFrame;
        const float dark = curtain();
        if (leadIn < 0.0 && fade->activeInHierarchy()) leadIn = t;
        if (leadIn < 0.0) { EXPECT_TRUE(shown("RobotCanvas")) << "the lead-in shows the level and its HUD, at " << t; }
        if (shown("MatchCanvas/MidLoadPanel")) {
            ++cardSeen;
            const float fill = find("MatchCanvas/MidLoadPanel/Card/Progress")->getComponent<Image>()->fillAmount;
            if (fill > lastFill) ++fillRises;
            lastFill = fill;
        } else if (dark > 0.99f) {
            ++blackFrames;
        }
        if (shown("MatchCanvas/CelebrationPanel") && dark < 0.05f) {
            ++danceSeen;
            EXPECT_TRUE(shown("CelebrationStage/StageCamera")) << "the stage's camera is on with its panel";
            const std::string state = dancer->currentStateName();
            EXPECT_TRUE(state == "Golf" || state == "Salsa" || state == "SimpleVic") << state;
            poses.push_back(hips->transform().localPosition() + hips->transform().localEulerAngles());
        }
    }
    ASSERT_TRUE(shown("MatchCanvas/WinPanel")) << "no win panel after " << t << " s";
    EXPECT_NEAR(leadIn, 3.0, 0.05);
    // The waits stay: 3 + 1.5 + a 4 or 6 s dance + 1 + 5 + 1.
    EXPECT_TRUE(std::abs(t - 15.5) < 0.1 || std::abs(t - 17.5) < 0.1) << t;
    // Black only in passing, where the fade to black turns into the fade back.
    EXPECT_LE(blackFrames, 6) << "frames of nothing but black";
    EXPECT_GE(danceSeen, 3.0 * 60) << "the celebration shows in the clear for most of its dance";
    EXPECT_GE(cardSeen, 5.0 * 60);
    EXPECT_GE(fillRises, 4 * 60) << "the interlude's bar fills while it waits";
    int moved = 0;
    for (size_t i = 1; i < poses.size(); ++i) moved += poses[i] != poses[i - 1] ? 1 : 0;
    EXPECT_GE(moved, static_cast<int>(poses.size()) * 9 / 10) << "the dancer stands still";
    EXPECT_EQ(curtain(), 0.0f);
    EXPECT_FALSE(shown("CelebrationStage"));
}

// A change of form that finishes after the end has taken the screen brings
// no HUD back, over the celebration or over the win panel.
TEST_F(EndOfLevel, AFormChangeInTheLeadInShowsNoHud) {
    const struct Case {
        const char* name;
        double startAt;  // seconds into the 3 s lead-in
        bool toCarFirst;
    } cases[] = {{"robot to car", 2.8, false}, {"car to robot", 2.6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.toCarFirst) {
            gm->TransformToCar();
            run(3.0);
            ASSERT_TRUE(shown("CarCanvas"));
        }
        gm->UpdateObjective();
        run(c.startAt);
        if (c.toCarFirst) gm->TransformToRobot();
        else gm->TransformToCar();
        bool celebrated = false;
        std::string hudSeen;
        for (double t = 0.0; t < 25.0; t += kFrame) {
            engine.step(kFrame);
            celebrated = celebrated || shown("MatchCanvas/CelebrationPanel");
            if (!celebrated) continue;
            for (const char* hud : kHuds)
                if (hudSeen.empty() && shown(hud)) hudSeen = std::string(hud) + " at " + std::to_string(t) + " s";
            if (shown("MatchCanvas/WinPanel/Card/MenuButton")) break;
        }
        EXPECT_TRUE(celebrated);
        EXPECT_EQ(hudSeen, "") << "a HUD over the celebration";
        EXPECT_TRUE(shown("MatchCanvas/WinPanel"));
        run(3.0);
        for (const char* hud : kHuds) EXPECT_FALSE(shown(hud)) << hud << " over the win panel";
    }
}
