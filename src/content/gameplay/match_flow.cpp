// The match flow's panels: pause, revive, win and lose, loading, the
// celebration interlude and the fade, on one canvas over the HUD, every one
// hidden until the flow shows it. Sizes are in the canvas's 1920×1080 units;
// the smallest text (36) still reads at 24 pixels on a 1280×720 screen.
#include "content/gameplay/match_flow.h"

#include <glm/vec4.hpp>
#include <glm/common.hpp>
#include <string>

#include "content/gameplay/celebration.h"
#include "content/gameplay/show_when_filled.h"
#include "content/stage.h"
#include "content/ui_kit.h"
#include "level/game_manager.h"
#include "match/revivecontroller.h"
#include "match/ui_manager.h"
#include "match/vic_sounds.h"
#include "platform/animation/clip_player.h"
#include "platform/audio/audio.h"
#include "platform/ui/ui.h"

using namespace platform;
namespace kit = content::ui;

namespace {

// The panels' cards are a lighter slate than the menus' dialogs, so they read over a dark level.
constexpr glm::vec4 kPanelFace{0.13f, 0.16f, 0.24f, 0.97f};
constexpr float kPanelW = 1000.0f;
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kBarFill{0.35f, 0.85f, 0.4f, 1.0f};
constexpr glm::vec4 kRibbon{0.13f, 0.16f, 0.24f, 0.92f};
constexpr float kButtonW = 420.0f;
// The curtain's fades fill the waits the end of a level gives them (1.5 s to
// black, 1 s back), so the screen is black only in passing and never still.
constexpr float kFadeOutSeconds = 1.5f;
constexpr float kFadeInSeconds = 0.9f;
constexpr float kInterludeSeconds = 5.0f;
constexpr float kButtonH = 110.0f;

// The curtain's alpha from `from` to `to`, slow at both ends.
AnimClip curtainClip(const char* name, float from, float to, float seconds) {
    AnimClip clip;
    clip.name = name;
    clip.length = seconds;
    AnimTrack alpha{"", AnimProperty::Alpha, {}};
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i) {
        const float u = static_cast<float>(i) / kSteps;
        const float eased = u * u * (3.0f - 2.0f * u);
        alpha.keys.emplace_back(u * seconds, from + (to - from) * eased);
    }
    clip.tracks.push_back(std::move(alpha));
    return clip;
}

// A glint that runs over a part of a screen that waits: its colour lights
// up and settles back, from `start` into each lap of `seconds`. (The UI
// draws colours, not a part's scale.)
std::shared_ptr<const AnimatorController> glint(const char* part, glm::vec4 colour, float seconds, float start) {
    const glm::vec4 lit = glm::mix(colour, glm::vec4(1.0f), 0.65f);
    AnimatorController c;
    c.addLayer("Base").addState("Glint", seconds, true).track(
        {part, AnimProperty::Colour, {{start, colour}, {start + 0.15f, lit}, {start + 0.35f, colour}}});
    return std::make_shared<const AnimatorController>(std::move(c));
}

Animator& animateOnRealTime(Object& o, std::shared_ptr<const AnimatorController> controller) {
    auto& a = o.addComponent<Animator>();
    a.setController(std::move(controller));
    a.updateMode = AnimUpdateMode::UnscaledTime;
    return a;
}

// No shade: the stage's own camera fills the screen behind the banner.
Object& celebrationPanel(Scene& scene, Object& canvas, Object& stage) {
    Object& o = scene.createObject("CelebrationPanel", &canvas);
    o.addComponent<RectLayout>().stretch();
    auto& catcher = o.addComponent<Image>();  // takes presses meant for the level below
    catcher.color = glm::vec4(0.0f);
    o.addComponent<ShowWhileShown>().other = Ref<Object>(&stage);
    Object& ribbon =
        kit::mark(scene, o, "Ribbon", 0.5f, 1.0f, 0.0f, -40.0f, 900.0f, 190.0f, kRibbon, "Rounded").object();
    kit::label(scene, ribbon, "Title", "Victory!", 96, 0.5f, 1.0f, 0.0f, -10.0f, 860.0f, 120.0f, kit::kGold);
    animateOnRealTime(ribbon, glint("Title", kit::kGold, 1.2f, 0.0f));
    kit::label(scene, ribbon, "Subtitle", "Level cleared", 40, 0.5f, 0.0f, 0.0f, 8.0f, 860.0f, 60.0f, kit::kPaper);
    o.setActive(false);
    return o;
}

// The interlude's card keeps moving while it waits: coins glint in turn and a
// bar fills over the interlude.
void interludeCard(Scene& scene, Object& card) {
    for (int i = 0; i < 3; ++i) {
        Object& hop = scene.createObject("Hop" + std::to_string(i), &card);
        hop.addComponent<RectLayout>().place(0.5f, 0.5f, -120.0f + 120.0f * static_cast<float>(i), -10.0f, 64.0f, 64.0f);
        Object& coin = scene.createObject("Coin", &hop);
        coin.addComponent<RectLayout>().stretch();
        auto& face = coin.addComponent<Image>();
        face.sprite = "Circle";
        face.color = kit::kGold;
        face.raycastTarget = false;
        animateOnRealTime(hop, glint("Coin", kit::kGold, 0.9f, 0.2f * static_cast<float>(i)));
    }
    kit::bar(scene, card, "Progress", 0.5f, 0.5f, 0.0f, -120.0f, 700.0f, 28.0f, kit::kGold, kit::kBarTrack, 1.0f)
        .object()
        .addComponent<FillOnShow>()
        .seconds = kInterludeSeconds;
}

}  // namespace

void buildMatchFlow(Scene& scene, Object& manager) {
    // The flow finds the level on this object itself (`MatchLevel`).
    auto& ui = manager.addComponent<UIManager>();
    // Resume shows the robot's crosshair again when the robot holds a gun.
    if (auto* gm = manager.getComponent<GameManager>()) ui.Crosshair_obj = gm->Crosshair_obj;
    // The HUD's pause button pauses the flow, not the level manager.
    if (Object* pauseButton = scene.findPath("RobotCanvas/PauseButton")) {
        if (auto* b = pauseButton->getComponent<Button>()) b->bind(ui, "Pause");
    } else {
        Log::warning("Match flow: no RobotCanvas/PauseButton to pause with");
    }
    if (!manager.getComponent<AudioSource>()) manager.addComponent<AudioSource>();
    ui.loseAud = "lose";

    Object& canvas = scene.createObject("MatchCanvas");
    canvas.addComponent<Canvas>().sortingOrder = 100;  // over the HUD, under the adverts

    // Pause.
    Object& pause = kit::dialog(scene, canvas, "PausePanel", "Paused", kPanelW, 560.0f, kit::kPaper, 72, kPanelFace);
    kit::button(scene, pause, "ResumeButton", "Resume", 0.5f, 0.0f, -230.0f, 170.0f, kButtonW, kButtonH, kit::kYellow,
                &ui, "Resume")
        .object();
    kit::button(scene, pause, "RestartButton", "Restart", 0.5f, 0.0f, 230.0f, 170.0f, kButtonW, kButtonH, kit::kYellow,
                &ui, "Restart")
        .object();
    kit::button(scene, pause, "MenuButton", "Menu", 0.5f, 0.0f, -230.0f, 40.0f, kButtonW, kButtonH, kit::kYellow, &ui,
                "Menu")
        .object();
    kit::button(scene, pause, "LevelsButton", "Levels", 0.5f, 0.0f, 230.0f, 40.0f, kButtonW, kButtonH, kit::kYellow,
                &ui, "goto_level_selection")
        .object();
    ui.PauseDialouge = Ref<Object>(pause.parent());

    // Revive offer.
    Object& revive = kit::dialog(scene, canvas, "RevivePanel", "Revive?", kPanelW, 620.0f, kit::kPaper, 72, kPanelFace);
    auto& countdown = revive.parent()->addComponent<revivecontroller>();
    Object& figure =
        kit::label(scene, revive, "CountDown", "5", 120, 0.5f, 0.5f, 0.0f, 60.0f, 900.0f, 192.0f, kit::kGold).object();
    countdown.countDown = Ref<Text>(figure.getComponent<Text>());
    countdown.FillBar = Ref<Image>(
        &kit::bar(scene, revive, "FillBar", 0.5f, 0.5f, 0.0f, -60.0f, 800.0f, 40.0f, kBarFill, kit::kBarTrack, 1.0f));
    kit::button(scene, revive, "WatchButton", "Watch video", 0.5f, 0.0f, 0.0f, 40.0f, kButtonW, kButtonH, kit::kYellow,
                &countdown, "ShowReviveVideo")
        .object();
    ui.RevivePanel = Ref<Object>(revive.parent());

    // Lose.
    Object& lose =
        kit::dialog(scene, canvas, "LosePanel", "Level failed", kPanelW, 520.0f, kit::kPaper, 72, kPanelFace);
    kit::button(scene, lose, "RetryButton", "Retry", 0.5f, 0.0f, -230.0f, 60.0f, kButtonW, kButtonH, kit::kYellow, &ui,
                "Restart")
        .object();
    kit::button(scene, lose, "MenuButton", "Menu", 0.5f, 0.0f, 230.0f, 60.0f, kButtonW, kButtonH, kit::kYellow, &ui,
                "Menu")
        .object();
    ui.LoseDialouge = Ref<Object>(lose.parent());

    // Win: the reward and its tally, the coin burst under it, the balance,
    // then the buttons the tally reveals.
    Object& win =
        kit::dialog(scene, canvas, "WinPanel", "Level complete", kPanelW, 820.0f, kit::kPaper, 72, kPanelFace);
    kit::label(scene, win, "RewardCaption", "Reward", 40, 0.5f, 0.5f, 0.0f, 232.0f, 900.0f, 64.0f, kit::kPaper)
        .object();
    Object& coins =
        kit::label(scene, win, "WinCoins", "0", 96, 0.5f, 0.5f, 0.0f, 120.0f, 900.0f, 153.6f, kit::kGold).object();
    ui.game_win_coins_text = Ref<Text>(coins.getComponent<Text>());
    for (int i = 0; i < 3; ++i) {
        Object& gem = kit::mark(scene, win, "Gem" + std::to_string(i), 0.5f, 0.5f,
                                -120.0f + 120.0f * static_cast<float>(i), 10.0f, 56.0f, 56.0f, kit::kGold)
                          .object();
        gem.setActive(false);
        ui.gemsAnim.emplace_back(&gem);
    }
    kit::label(scene, win, "BalanceCaption", "Balance", 40, 0.5f, 0.5f, -150.0f, -60.0f, 300.0f, 64.0f, kit::kPaper,
               Text::Alignment::MiddleRight);
    kit::mark(scene, win, "BalanceCoin", 0.5f, 0.5f, 30.0f, -60.0f, 44.0f, 44.0f, kit::kGold);
    ui.gemsText = Ref<Text>(&kit::label(scene, win, "CoinBalance", "", 40, 0.5f, 0.5f, 210.0f, -60.0f, 300.0f, 64.0f,
                                        kit::kPaper, Text::Alignment::MiddleLeft));
    Object& next = kit::button(scene, win, "NextButton", "Next level", 0.5f, 0.0f, -230.0f, 170.0f, kButtonW, kButtonH,
                               kit::kYellow, &ui, "newnextlevellistner")
                       .object();
    Object& twice = kit::button(scene, win, "DoubleButton", "Double coins", 0.5f, 0.0f, 230.0f, 170.0f, kButtonW,
                                kButtonH, kit::kYellow, &ui, "double_coins")
                        .object();
    Object& replay = kit::button(scene, win, "ReplayButton", "Replay", 0.5f, 0.0f, -230.0f, 40.0f, kButtonW, kButtonH,
                                 kit::kYellow, &ui, "Restart")
                         .object();
    Object& menu = kit::button(scene, win, "MenuButton", "Menu", 0.5f, 0.0f, 230.0f, 40.0f, kButtonW, kButtonH,
                               kit::kYellow, &ui, "Menu")
                       .object();
    ui.Next = Ref<Object>(&next);
    ui.double_coins_btn = Ref<Object>(&twice);
    for (Object* b : {&next, &twice, &replay, &menu}) {
        b->setActive(false);
        ui.levelendbuttons.emplace_back(b);
    }
    ui.WinDialouge = Ref<Object>(win.parent());

    // The celebration: the dancing robot's stage, with a banner over it.
    const content::Celebration party = content::buildCelebrationStage(scene);
    ui.celeberation = Ref<Object>(&celebrationPanel(scene, canvas, *party.stage));
    ui.celeberation_player = Ref<Animator>(party.dancer);

    // The fade goes to black ("fade_out") and back ("fade_in") on real time,
    // as the end of a level plays while the game is paused. It lies over the
    // celebration and under the interlude's card, so the card reads while
    // the level and the celebration change behind it.
    Object& curtain = scene.createObject("Fade", &canvas);
    curtain.addComponent<RectLayout>().stretch();
    auto& black = curtain.addComponent<Image>();
    black.color = kBlack;
    black.raycastTarget = false;
    auto& clips = curtain.addComponent<ClipPlayer>();
    clips.updateMode = AnimUpdateMode::UnscaledTime;
    clips.addClip(curtainClip("fade_out", 0.0f, 1.0f, kFadeOutSeconds));
    clips.addClip(curtainClip("fade_in", 1.0f, 0.0f, kFadeInSeconds));
    curtain.setActive(false);
    ui.fade = Ref<Object>(&curtain);

    Object& mid =
        kit::dialog(scene, canvas, "MidLoadPanel", "Counting your coins", kPanelW, 400.0f, kit::kPaper, 72, kPanelFace);
    interludeCard(scene, mid);
    ui.MidLoad = Ref<Object>(mid.parent());

    Object& loading =
        kit::dialog(scene, canvas, "LoadingPanel", "Loading", kPanelW, 400.0f, kit::kPaper, 72, kPanelFace);
    kit::label(scene, loading, "Hint", "Get ready for the next fight", 40, 0.5f, 0.5f, 0.0f, -40.0f, 900.0f, 64.0f,
               kit::kPaper)
        .object();
    ui.LoadingDialouge = Ref<Object>(loading.parent());

    // The tally's tick and the cheer.
    Object& counter = scene.createObject("CoinsCounter", &manager);
    ui.coins_counter = Ref<AudioSource>(&counter.addComponent<AudioSource>());
    ui.coins_counter_clip = "coin";
    Object& cheer = scene.createObject("VictorySounds", &manager);
    auto& vic = cheer.addComponent<vic_sounds>();
    vic.AudioSource = Ref<AudioSource>(&cheer.addComponent<AudioSource>());
    vic.clips = {"win", "powerup"};
}
