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
#include "level/game_manager.h"
#include "match/revivecontroller.h"
#include "match/ui_manager.h"
#include "match/vic_sounds.h"
#include "platform/animation/clip_player.h"
#include "platform/audio/audio.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

constexpr glm::vec4 kShade{0.04f, 0.05f, 0.08f, 0.82f};
constexpr glm::vec4 kCard{0.13f, 0.16f, 0.24f, 0.97f};
constexpr glm::vec4 kButtonFace{0.95f, 0.75f, 0.2f, 1.0f};
constexpr glm::vec4 kInk{0.08f, 0.08f, 0.1f, 1.0f};
constexpr glm::vec4 kPaper{0.97f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.84f, 0.2f, 1.0f};
constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kBarTrack{0.3f, 0.3f, 0.35f, 1.0f};
constexpr glm::vec4 kBarFill{0.35f, 0.85f, 0.4f, 1.0f};
constexpr glm::vec4 kRibbon{0.13f, 0.16f, 0.24f, 0.92f};
constexpr float kButtonW = 420.0f;
// The curtain's fades fill the waits the end of a level gives them (1.5 s to
// black, 1 s back), so the screen is black only in passing and never still.
constexpr float kFadeOutSeconds = 1.5f;
constexpr float kFadeInSeconds = 0.9f;
constexpr float kInterludeSeconds = 5.0f;
constexpr float kButtonH = 110.0f;

// A full-screen shade with a card in the middle; the card is the parent of the panel's content.
Object& panel(Scene& scene, Object& canvas, const std::string& name, const std::string& title, float cardH) {
    Object& o = scene.createObject(name, &canvas);
    o.addComponent<RectLayout>().stretch();
    o.addComponent<Image>().color = kShade;
    o.addComponent<Dialog>();  // takes the presses meant for the HUD below
    Object& card = scene.createObject("Card", &o);
    card.addComponent<RectLayout>().place(0.5f, 0.5f, 0.0f, 0.0f, 1000.0f, cardH);
    auto& face = card.addComponent<Image>();
    face.color = kCard;
    face.sprite = "Rounded";
    Object& heading = scene.createObject("Title", &card);
    heading.addComponent<RectLayout>().place(0.5f, 1.0f, 0.0f, -30.0f, 900.0f, 110.0f);
    content::addLabel(heading, title, 72).color = kPaper;
    o.setActive(false);
    return card;
}

Object& label(Scene& scene, Object& parent, const std::string& name, const std::string& text, int size, float y,
              glm::vec4 colour = kPaper) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectLayout>().place(0.5f, 0.5f, 0.0f, y, 900.0f, static_cast<float>(size) * 1.6f);
    content::addLabel(o, text, size).color = colour;
    return o;
}

Object& button(Scene& scene, Object& parent, const std::string& name, const std::string& caption, float x, float y,
               Component& target, const char* op) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectLayout>().place(0.5f, 0.0f, x, y, kButtonW, kButtonH);
    auto& face = o.addComponent<Image>();
    face.color = kButtonFace;
    face.sprite = "Rounded";
    o.addComponent<Button>().bind(target, op);
    Object& text = scene.createObject("Label", &o);
    text.addComponent<RectLayout>().stretch();
    auto& t = content::addLabel(text, caption, 44);
    t.color = kInk;
    return o;
}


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
    Object& ribbon = scene.createObject("Ribbon", &o);
    ribbon.addComponent<RectLayout>().place(0.5f, 1.0f, 0.0f, -40.0f, 900.0f, 190.0f);
    auto& face = ribbon.addComponent<Image>();
    face.color = kRibbon;
    face.sprite = "Rounded";
    face.raycastTarget = false;
    Object& heading = scene.createObject("Title", &ribbon);
    heading.addComponent<RectLayout>().place(0.5f, 1.0f, 0.0f, -10.0f, 860.0f, 120.0f);
    content::addLabel(heading, "Victory!", 96).color = kGold;
    animateOnRealTime(ribbon, glint("Title", kGold, 1.2f, 0.0f));
    Object& line = scene.createObject("Subtitle", &ribbon);
    line.addComponent<RectLayout>().place(0.5f, 0.0f, 0.0f, 8.0f, 860.0f, 60.0f);
    content::addLabel(line, "Level cleared", 40).color = kPaper;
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
        face.color = kGold;
        face.raycastTarget = false;
        animateOnRealTime(hop, glint("Coin", kGold, 0.9f, 0.2f * static_cast<float>(i)));
    }
    Object& bar = scene.createObject("Progress", &card);
    bar.addComponent<RectLayout>().place(0.5f, 0.5f, 0.0f, -120.0f, 700.0f, 28.0f);
    auto& fill = bar.addComponent<Image>();
    fill.color = kGold;
    fill.background = kBarTrack;
    fill.raycastTarget = false;
    bar.addComponent<FillOnShow>().seconds = kInterludeSeconds;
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
    Object& pause = panel(scene, canvas, "PausePanel", "Paused", 560.0f);
    button(scene, pause, "ResumeButton", "Resume", -230.0f, 170.0f, ui, "Resume");
    button(scene, pause, "RestartButton", "Restart", 230.0f, 170.0f, ui, "Restart");
    button(scene, pause, "MenuButton", "Menu", -230.0f, 40.0f, ui, "Menu");
    button(scene, pause, "LevelsButton", "Levels", 230.0f, 40.0f, ui, "goto_level_selection");
    ui.PauseDialouge = Ref<Object>(pause.parent());

    // Revive offer.
    Object& revive = panel(scene, canvas, "RevivePanel", "Revive?", 620.0f);
    auto& countdown = revive.parent()->addComponent<revivecontroller>();
    Object& figure = label(scene, revive, "CountDown", "5", 120, 60.0f, kGold);
    countdown.countDown = Ref<Text>(figure.getComponent<Text>());
    Object& bar = scene.createObject("FillBar", &revive);
    bar.addComponent<RectLayout>().place(0.5f, 0.5f, 0.0f, -60.0f, 800.0f, 40.0f);
    auto& fill = bar.addComponent<Image>();
    fill.color = kBarFill;
    fill.background = kBarTrack;
    fill.raycastTarget = false;
    countdown.FillBar = Ref<Image>(&fill);
    button(scene, revive, "WatchButton", "Watch video", 0.0f, 40.0f, countdown, "ShowReviveVideo");
    ui.RevivePanel = Ref<Object>(revive.parent());

    // Lose.
    Object& lose = panel(scene, canvas, "LosePanel", "Level failed", 520.0f);
    button(scene, lose, "RetryButton", "Retry", -230.0f, 60.0f, ui, "Restart");
    button(scene, lose, "MenuButton", "Menu", 230.0f, 60.0f, ui, "Menu");
    ui.LoseDialouge = Ref<Object>(lose.parent());

    // Win: the reward and its tally, the coin burst under it, the balance,
    // then the buttons the tally reveals.
    Object& win = panel(scene, canvas, "WinPanel", "Level complete", 820.0f);
    label(scene, win, "RewardCaption", "Reward", 40, 232.0f);
    Object& coins = label(scene, win, "WinCoins", "0", 96, 120.0f, kGold);
    ui.game_win_coins_text = Ref<Text>(coins.getComponent<Text>());
    for (int i = 0; i < 3; ++i) {
        Object& gem = scene.createObject("Gem" + std::to_string(i), &win);
        gem.addComponent<RectLayout>().place(0.5f, 0.5f, -120.0f + 120.0f * static_cast<float>(i), 10.0f, 56.0f, 56.0f);
        auto& look = gem.addComponent<Image>();
        look.sprite = "Circle";
        look.color = kGold;
        look.raycastTarget = false;
        gem.setActive(false);
        ui.gemsAnim.emplace_back(&gem);
    }
    Object& balanceCaption = scene.createObject("BalanceCaption", &win);
    balanceCaption.addComponent<RectLayout>().place(0.5f, 0.5f, -150.0f, -60.0f, 300.0f, 64.0f);
    content::addLabel(balanceCaption, "Balance", 40, Text::Alignment::MiddleRight).color = kPaper;
    Object& balanceCoin = scene.createObject("BalanceCoin", &win);
    balanceCoin.addComponent<RectLayout>().place(0.5f, 0.5f, 30.0f, -60.0f, 44.0f, 44.0f);
    auto& coinFace = balanceCoin.addComponent<Image>();
    coinFace.sprite = "Circle";
    coinFace.color = kGold;
    coinFace.raycastTarget = false;
    Object& balance = scene.createObject("CoinBalance", &win);
    balance.addComponent<RectLayout>().place(0.5f, 0.5f, 210.0f, -60.0f, 300.0f, 64.0f);
    content::addLabel(balance, "", 40, Text::Alignment::MiddleLeft).color = kPaper;
    ui.gemsText = Ref<Text>(balance.getComponent<Text>());
    Object& next = button(scene, win, "NextButton", "Next level", -230.0f, 170.0f, ui, "newnextlevellistner");
    Object& twice = button(scene, win, "DoubleButton", "Double coins", 230.0f, 170.0f, ui, "double_coins");
    Object& replay = button(scene, win, "ReplayButton", "Replay", -230.0f, 40.0f, ui, "Restart");
    Object& menu = button(scene, win, "MenuButton", "Menu", 230.0f, 40.0f, ui, "Menu");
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

    Object& mid = panel(scene, canvas, "MidLoadPanel", "Counting your coins", 400.0f);
    interludeCard(scene, mid);
    ui.MidLoad = Ref<Object>(mid.parent());

    Object& loading = panel(scene, canvas, "LoadingPanel", "Loading", 400.0f);
    label(scene, loading, "Hint", "Get ready for the next fight", 40, -40.0f);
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
