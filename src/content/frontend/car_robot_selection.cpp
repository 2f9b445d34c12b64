// The front end, "CarRobotSelection": the main menu over the attract loop,
// the mode choice with the profile and the timed rewards, the robot and gun
// selection panels, and the dialogs they share (exit, not enough coins,
// loading). MainMenu on the "MainMenu" object switches between the panels.
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "content/frontend/attract_loop.h"
#include "content/frontend/menu_props.h"
#include "content/ui_kit.h"
#include "content/frontend/selection_panels.h"
#include "content/stage.h"
#include "frontend/bonus_reward.h"
#include "frontend/create_profile.h"
#include "frontend/give_coins.h"
#include "frontend/live_main_menu.h"
#include "frontend/main_menu.h"
#include "frontend/manger.h"
#include "frontend/skin_panel.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "progress/game_modes.h"


using namespace platform;
using namespace content::frontend;
namespace ui = content::ui;

namespace {

constexpr float kMenuButtonW = 540.0f;

Ref<Object> refTo(Object& o) { return Ref<Object>(&o); }

// A panel's way back: Escape and the pad's B press it while its panel shows.
void back(Button& b) { b.object().addComponent<BackControl>(); }
Ref<Object> rootOf(Object& dialogCard) { return Ref<Object>(dialogCard.parent()); }

// A soft glow that breathes on a menu button once its animator is switched on.
Animator& pulse(Object& button, glm::vec4 face) {
    AnimatorController c;
    AnimLayer layer;
    layer.name = "Base";
    const glm::vec4 bright = glm::min(face * 1.25f + glm::vec4(0.08f, 0.08f, 0.08f, 0.0f), glm::vec4(1.0f));
    layer.addState("Pulse", 1.4f, true)
        .track({"", AnimProperty::Colour, {{0.0f, face}, {0.7f, glm::vec4(bright.r, bright.g, bright.b, 1.0f)}, {1.4f, face}}});
    c.layers.push_back(std::move(layer));
    auto& animator = button.addComponent<Animator>();
    animator.setController(std::move(c));
    animator.setEnabled(false);
    return animator;
}

// The coin balance on a dark chip; returns the figure's label.
Text& coinChip(Scene& scene, Object& parent, const std::string& name) {
    Object& chip = ui::card(scene, parent, name, 1.0f, 1.0f, -60.0f, -50.0f, 380.0f, 96.0f);
    ui::label(scene, chip, "Caption", "COINS", 34, 0.0f, 0.5f, 28.0f, 0.0f, 150.0f, 51.0f, ui::kMuted,
              Text::Alignment::MiddleLeft);
    return ui::label(scene, chip, "Coins", "0", 48, 1.0f, 0.5f, -28.0f, 0.0f, 220.0f, 72.0f, ui::kGold,
                     Text::Alignment::MiddleRight);
}

// The player's picture and name on a chip that opens the profile editor.
struct ProfileChip {
    Image* picture;
    Text* name;
};
ProfileChip profileChip(Scene& scene, Object& parent, const std::string& objectName, float y, manger& screen) {
    Button& b = ui::button(scene, parent, objectName, "", 0.0f, 1.0f, 70.0f, y, 480.0f, 110.0f, ui::kCard, &screen,
                           "open_profile");
    Object& chip = b.object();
    Object& face = ui::box(scene, chip, "Picture", 0.0f, 0.5f, 16.0f, 0.0f, 80.0f, 80.0f);
    auto& pic = face.addComponent<Image>();
    pic.sprite = AvatarTint::spriteName(0);
    pic.raycastTarget = false;
    auto& tint = face.addComponent<AvatarTint>();
    tint.initial =
        Ref<Text>(&ui::label(scene, face, "Initial", "R", 44, 0.5f, 0.5f, 0.0f, 0.0f, 80.0f, 66.0f, ui::kInk));
    Text& name = ui::label(scene, chip, "Name", manger::kDefaultName, 42, 0.0f, 0.5f, 116.0f, 8.0f, 340.0f, 63.0f,
                           ui::kPaper, Text::Alignment::MiddleLeft);
    ui::label(scene, chip, "Hint", "PROFILE", 28, 0.0f, 0.5f, 116.0f, -30.0f, 340.0f, 42.0f, ui::kTeal,
              Text::Alignment::MiddleLeft);
    return {&pic, &name};
}

struct ModeCard {
    Object* object;
    Button* button;
};

// A mode's card: its title (child 0), a line about it (child 1) and, for a
// locked mode, the lock over it (child 2).
ModeCard modeCard(Scene& scene, Object& bar, const std::string& name, const std::string& title, const std::string& line,
                  float x, float y, glm::vec4 face) {
    // A card that presses: a kit button would put its caption first.
    Object& o = ui::card(scene, bar, name, 0.5f, 0.5f, x, y, 470.0f, 225.0f, face);
    auto& b = o.addComponent<Button>();
    ui::label(scene, o, "Title", title, 52, 0.5f, 0.5f, 0.0f, 30.0f, 440.0f, 78.0f, ui::kPaper);
    ui::label(scene, o, "Subtitle", line, 34, 0.5f, 0.5f, 0.0f, -40.0f, 440.0f, 51.0f, ui::kMuted);
    return {&o, &b};
}

// The lock over a mode's card hides the card's own lines: the mode's name,
// "LOCKED", and what opens it.
Object& lockOver(Scene& scene, Object& modeCardObject, const std::string& title, const std::string& why) {
    Object& lock = scene.createObject("Lock", &modeCardObject);
    lock.addComponent<RectLayout>().stretch();
    auto& img = lock.addComponent<Image>();
    img.color = {0.03f, 0.03f, 0.05f, 1.0f};
    img.sprite = "Rounded";
    ui::label(scene, lock, "Name", title, 44, 0.5f, 0.5f, 0.0f, 62.0f, 440.0f, 66.0f, ui::kMuted);
    ui::label(scene, lock, "Locked", "LOCKED", 34, 0.5f, 0.5f, 0.0f, 10.0f, 440.0f, 51.0f, ui::kOrange);
    ui::label(scene, lock, "Why", why, 34, 0.5f, 0.5f, 0.0f, -40.0f, 440.0f, 51.0f, ui::kPaper);
    if (auto* b = modeCardObject.getComponent<Button>()) b->interactable = false;
    return lock;
}

// The main menu panel: title, profile, coins, the big buttons on the right
// and the small ones along the bottom.
struct MainPanel {
    Object* root;
    Object* title;
    Text* coins;
    ProfileChip profile;
};
MainPanel buildMainPanel(Scene& scene, Object& canvas, MainMenu& menu, manger& screen) {
    Object& root = scene.createObject("MainMenuPanel", &canvas);
    root.addComponent<RectLayout>().stretch();
    Object& title = ui::box(scene, root, "Title", 0.0f, 1.0f, 70.0f, -40.0f, 1000.0f, 150.0f);
    auto& t = content::addLabel(title, "MECHDRIVE", 120, Text::Alignment::MiddleLeft);
    t.color = ui::kOrange;
    t.outline = {0.0f, 0.0f, 0.0f, 0.8f};
    ui::label(scene, title, "Tagline", "ROBOTS THAT DRIVE. CARS THAT FIGHT.", 36, 0.0f, 0.0f, 6.0f, -40.0f, 1000.0f,
              54.0f, ui::kTeal, Text::Alignment::MiddleLeft)
        .outline = {0.0f, 0.0f, 0.0f, 0.85f};
    ProfileChip profile = profileChip(scene, root, "ProfileButton", -260.0f, screen);
    Text& coins = coinChip(scene, root, "CoinChip");

    // Between the coin chip and the advert strip.
    Object& column = ui::card(scene, root, "MenuCard", 1.0f, 0.5f, -60.0f, -10.0f, kMenuButtonW + 80.0f, 720.0f);
    struct Row {
        const char* name;
        const char* caption;
        glm::vec4 face;
        const char* op;
        float h;
    };
    const Row rows[] = {
        {"PlayButton", "PLAY", ui::kOrange, "PlayButton", 130.0f},
        {"ModesButton", "GAME MODES", ui::kTeal, "OpenModeSelection", 90.0f},
        {"OpenWorldButton", "OPEN WORLD", ui::kTeal, "OpenWorldMode", 90.0f},
        {"DerbyButton", "DERBY", ui::kTeal, "DerbyMode", 90.0f},
        {"RobotsButton", "ROBOTS", ui::kSlate, "newCraSelection", 90.0f},
    };
    float y = -35.0f;
    std::vector<Object*> made;
    for (const Row& r : rows) {
        Button& b = ui::button(scene, column, r.name, r.caption, 0.5f, 1.0f, 0.0f, y, kMenuButtonW, r.h, r.face, &menu,
                               r.op, {}, r.h > 120.0f ? 72 : 42);
        made.push_back(&b.object());
        y -= r.h + 14.0f;
    }
    // The two gun shops share the last row.
    const float half = (kMenuButtonW - 16.0f) * 0.5f;
    made.push_back(&ui::button(scene, column, "RobotGunsButton", "ROBOT GUNS", 0.0f, 1.0f, 40.0f, y, half, 90.0f,
                               ui::kSlate, &menu, "newRobotGunSelection", {}, 38)
                        .object());
    made.push_back(&ui::button(scene, column, "CarGunsButton", "CAR GUNS", 1.0f, 1.0f, -40.0f, y, half, 90.0f,
                               ui::kSlate, &menu, "newCarGunSelection", {}, 38)
                        .object());
    // Open world is a mode choice too: its keys first, then the scene.
    Button* openWorld = made[2]->getComponent<Button>();
    openWorld->onClick.insert(openWorld->onClick.begin(), Button::Binding{Ref<Component>(&screen), "mode_selection",
                                                                          Value(progress::kOpenWorldChoice)});

    // Above the advert strip along the bottom of the screen.
    Object& bar = ui::box(scene, root, "BottomBar", 0.0f, 0.0f, 70.0f, 160.0f, 1150.0f, 96.0f);
    struct Small {
        const char* name;
        const char* caption;
        Component* target;
        const char* op;
    };
    const Small smalls[] = {
        {"RewardsButton", "REWARDS", &screen, "open_daily_reward"},
        {"MoreGamesButton", "MORE GAMES", &menu, "MoreGamesButton"},
        {"RateButton", "RATE US", &menu, "RateUsButton"},
        {"ShareButton", "SHARE", &menu, "ShareItBtn"},
        {"ExitButton", "EXIT", &menu, "OnExitBtn"},
    };
    float x = 0.0f;
    for (const Small& s : smalls) {
        Button& b = ui::button(scene, bar, s.name, s.caption, 0.0f, 0.0f, x, 0.0f, 214.0f, 96.0f, ui::kSteel, s.target,
                               s.op, {}, 34);
        made.push_back(&b.object());
        x += 230.0f;
    }
    // On the main panel Escape asks whether to leave.
    back(*made[11]->getComponent<Button>());
    // [0] play, [1] modes, [2] more games, [3] rate us.
    menu.animators = {Ref<Animator>(&pulse(*made[0], ui::kOrange)), Ref<Animator>(&pulse(*made[1], ui::kTeal)),
                      Ref<Animator>(&pulse(*made[8], ui::kSteel)), Ref<Animator>(&pulse(*made[9], ui::kSteel))};
    return {&root, &title, &coins, profile};
}

struct ModePanel {
    Object* root;
    Object* bar;
    Object* loading;
    std::vector<Object*> modes;
    Text* coins;
    ProfileChip profile;
    Object* rewardLock;
    Object* pointsCard;
};
ModePanel buildModePanel(Scene& scene, Object& canvas, MainMenu& menu, manger& screen) {
    Object& root = ui::shade(scene, canvas, "mode_selection", {0.02f, 0.03f, 0.06f, 0.6f});
    ui::label(scene, root, "Title", "CHOOSE A MODE", 80, 0.5f, 1.0f, 0.0f, -60.0f, 760.0f, 120.0f, ui::kOrange)
        .outline = {0, 0, 0, 0.7f};
    ProfileChip profile = profileChip(scene, root, "ModeProfileButton", -50.0f, screen);
    Text& coins = coinChip(scene, root, "ModeCoinChip");

    Object& bar = ui::box(scene, root, "ModeBar", 0.5f, 0.5f, 0.0f, 90.0f, 1500.0f, 480.0f);
    struct Row {
        const char* name;
        const char* title;
        const char* line;
        int choice;
    };
    const Row rows[] = {
        {"CareerMode", "CAREER", "Fight through the city", progress::kCareerChoice},
        {"MultiplayerMode", "MULTIPLAYER", "Race the rival robots", progress::kMultiplayerChoice},
        {"TitanMode", "TITAN", "Bring down the giants", progress::kTitanChoice},
        {"PointMode", "POINTS", "Score enough to win", progress::kPointChoice},
        {"ZombieMode", "ZOMBIE", "Outlast the horde", progress::kZombieChoice},
        {"OpenWorldMode", "OPEN WORLD", "Roam where you like", progress::kOpenWorldChoice},
    };
    std::vector<Object*> modes;
    for (int i = 0; i < 6; ++i) {
        const Row& r = rows[i];
        const float x = static_cast<float>(i % 3 - 1) * 500.0f;
        const float y = i < 3 ? 122.0f : -122.0f;
        ModeCard c = modeCard(scene, bar, r.name, r.title, r.line, x, y, ui::kCard);
        c.button->bind(screen, "mode_selection", Value(r.choice));
        // A mode choice goes on to the level selection; open world straight into the city.
        c.button->bind(menu, r.choice == progress::kOpenWorldChoice ? "OpenWorldMode" : "PlayButton");
        modes.push_back(c.object);
    }
    // Multiplayer opens with career level 5.
    lockOver(scene, *modes[1], "MULTIPLAYER", "Reach career level 6");
    // Points open a day after the screen is first seen.
    Object& rewardLock = lockOver(scene, *modes[3], "POINTS", "");
    rewardLock.findChild("Locked")->getComponent<Text>()->text = "OPENS IN";

    Object& env = ui::box(scene, root, "EnvBar", 0.5f, 0.0f, 0.0f, 255.0f, 1500.0f, 100.0f);
    ui::label(scene, env, "Caption", "CITY LIGHT", 40, 0.0f, 0.5f, 0.0f, 0.0f, 330.0f, 60.0f, ui::kMuted,
              Text::Alignment::MiddleLeft);
    const char* skies[] = {"DAY", "SUNSET", "NIGHT"};
    auto& marker = env.addComponent<SkyChoiceMarker>();
    marker.chosen = ui::kOrange;
    marker.other = ui::kSlate;
    for (int i = 0; i < 3; ++i) {
        Button& b = ui::button(scene, env, std::string("Sky") + skies[i], skies[i], 0.0f, 0.5f,
                               360.0f + static_cast<float>(i) * 290.0f, 0.0f, 270.0f, 90.0f, ui::kSlate, &screen,
                               "skybox_selection", Value(i), 40);
        marker.buttons.emplace_back(b.object().getComponent<Image>());
    }
    // Above the advert strip along the bottom of the screen.
    back(ui::button(scene, root, "ModeBack", "BACK", 0.0f, 0.0f, 70.0f, 140.0f, 300.0f, 100.0f, ui::kSteel, &menu,
                    "CloseModeSelection"));

    Object& loadingCard = ui::card(scene, root, "ModeLoading", 0.5f, 0.5f, 0.0f, 40.0f, 900.0f, 300.0f);
    ui::label(scene, loadingCard, "Title", "LOADING", 72, 0.5f, 0.5f, 0.0f, 40.0f, 800.0f, 108.0f, ui::kOrange);
    ui::label(scene, loadingCard, "Hint", "Get ready to transform", 40, 0.5f, 0.5f, 0.0f, -50.0f, 800.0f, 60.0f,
              ui::kPaper);
    loadingCard.setActive(false);
    root.setActive(false);
    return {&root, &bar, &loadingCard, modes, &coins, profile, &rewardLock, modes[3]};
}

Object* findNamed(Object& under, std::string_view name) {
    if (under.name() == name) return &under;
    for (size_t i = 0; i < under.childCount(); ++i) {
        if (Object* hit = findNamed(*under.child(i), name)) return hit;
    }
    return nullptr;
}

// The robot shop's confirmation switches the menu's panels, which it knows
// by fields of these names; each one still unset under `panel` is set here.
void shareWith(Object* panel, const std::string& field, Object* target) {
    if (!panel || !target) return;
    for (Component* c : panel->getComponentsInChildren<Component>(true)) {
        for (const ClassInfo* cls = c->classInfo(); cls; cls = cls->base) {
            const FieldInfo* f = cls->field(field);
            if (!f || f->isStatic || f->isList || f->type != ValueType::Object) continue;
            ObjectRef now;
            if (f->get(c, 0).toRef(now) && !now.get()) f->set(c, 0, Value(ObjectRef{Ref<Object>(target), {}}));
            break;
        }
    }
}

}  // namespace

MECHDRIVE_SCENE("CarRobotSelection", 1) {
    PhysicsWorld::of(scene);
    buildAttractLoop(scene);

    // The menu's own object: the click, the music, the conductor.
    Object& menuObject = scene.createObject("MainMenu");
    auto& click = menuObject.addComponent<AudioSource>();
    click.clip = "click";
    auto& menu = menuObject.addComponent<MainMenu>();
    Object& music = scene.createObject("Music", &menuObject);
    auto& musicSource = music.addComponent<AudioSource>();
    musicSource.volume = 0.6f;
    Object& bgm = scene.createObject("BGM", &menuObject);
    auto& bgmSource = bgm.addComponent<AudioSource>();
    bgmSource.clip = "music";
    bgmSource.loop = true;
    menu.myAudio = Ref<AudioSource>(&click);
    menu.mainMenuBGM = Ref<AudioSource>(&musicSource);
    menu.BGM_Source = Ref<AudioSource>(&bgmSource);
    menu.mainMenuAudioClips = {"music", "selection"};

    Object& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();

    // The mode screen's behaviour runs from the scene's start, so the coin
    // figures and the name are right on every panel from the first frame.
    Object& screenObject = scene.createObject("ModeSelectionManager", &canvas);
    screenObject.addComponent<RectLayout>().place(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    screenObject.addComponent<AudioSource>();
    auto& screen = screenObject.addComponent<manger>();
    screen.clip = {"click", "coin", "powerup"};
    for (int i = 0; i < AvatarTint::kPictures; ++i) screen.images.emplace_back(AvatarTint::spriteName(i));

    MainPanel main = buildMainPanel(scene, canvas, menu, screen);
    ModePanel modes = buildModePanel(scene, canvas, menu, screen);

    // The robot, robot gun and car gun panels.
    const SelectionPanels panels = buildSelectionPanels(scene, canvas);
    Object* robotPanel = panels.robotSelection;
    Object* robotGunPanel = panels.robotGunSelection;
    Object* carGunPanel = panels.carGunSelection;

    // Daily rewards: the timed skin pair and a coin gift.
    Object& rewards = ui::dialog(scene, canvas, "DailyRewardPanel", "DAILY REWARDS", 1200.0f, 700.0f);
    Object& skinTile = ui::card(scene, rewards, "SkinTile", 0.5f, 0.5f, -290.0f, 0.0f, 520.0f, 380.0f, ui::kSteel);
    ui::label(scene, skinTile, "Title", "ROBOT SKINS", 50, 0.5f, 1.0f, 0.0f, -30.0f, 480.0f, 75.0f, ui::kPaper);
    ui::label(scene, skinTile, "Line", "A new robot, free", 34, 0.5f, 1.0f, 0.0f, -110.0f, 480.0f, 51.0f, ui::kMuted);
    Button& skinButton =
        ui::button(scene, skinTile, "SkinRewardButton", "", 0.5f, 0.0f, 0.0f, 40.0f, 440.0f, 110.0f, ui::kOrange);
    auto& skinReward = skinButton.object().addComponent<BonusReward>();
    skinReward.is_skin = true;
    skinReward.t = Ref<Text>(skinButton.object().findChild("Label")->getComponent<Text>());
    skinButton.bind(skinReward, "ClaimPrize");
    Object& giftTile = ui::card(scene, rewards, "GiftTile", 0.5f, 0.5f, 290.0f, 0.0f, 520.0f, 380.0f, ui::kSteel);
    ui::label(scene, giftTile, "Title", "FREE COINS", 50, 0.5f, 1.0f, 0.0f, -30.0f, 480.0f, 75.0f, ui::kPaper);
    ui::label(scene, giftTile, "Line", "+500 today", 40, 0.5f, 1.0f, 0.0f, -110.0f, 480.0f, 60.0f, ui::kGold);
    Button& giftButton =
        ui::button(scene, giftTile, "GiftButton", "COLLECT", 0.5f, 0.0f, 0.0f, 40.0f, 440.0f, 110.0f, ui::kTeal);
    auto& gift = giftButton.object().addComponent<GiveCoins>();
    gift.manager = refTo(screenObject);
    giftButton.bind(gift, "GiveReward");
    back(ui::button(scene, rewards, "DailyRewardClose", "CLOSE", 0.5f, 0.0f, 0.0f, 30.0f, 360.0f, 90.0f, ui::kSlate,
                    &screen, "off_daily_reward"));

    // The pop-up of the skin pair just claimed; the game waits behind it.
    Object& skinPopup = ui::dialog(scene, canvas, "SkinPopup", "NEW ROBOT!", 1000.0f, 480.0f);
    ui::label(scene, skinPopup, "Line", "A new robot joined your garage. Find it under ROBOTS.", 40, 0.5f, 0.5f, 0.0f,
              10.0f, 900.0f, 60.0f, ui::kPaper);
    auto& popup = skinPopup.parent()->addComponent<skin_panel>();
    back(ui::button(scene, skinPopup, "SkinPopupClose", "GREAT", 0.5f, 0.0f, 0.0f, 40.0f, 360.0f, 100.0f, ui::kOrange,
                    &popup, "off"));
    skinReward.panel_to_open = rootOf(skinPopup);

    // The timed mode: a countdown on its lock, and a claim dialog when it runs out.
    Object& countdown = ui::box(scene, *modes.rewardLock, "ModeRewardTimer", 0.5f, 0.5f, 0.0f, -42.0f, 300.0f, 60.0f);
    auto& modeReward = countdown.addComponent<BonusReward>();
    modeReward.is_mode_unlock = true;
    modeReward.t = Ref<Text>(&content::addLabel(countdown, "", 44));
    modeReward.t->color = ui::kGold;
    modeReward.mode_btn = refTo(*modes.pointsCard);
    modeReward.lock_panel_to_off = refTo(*modes.rewardLock);
    Object& unlock = ui::dialog(scene, canvas, "ModeUnlockPanel", "POINTS MODE IS OPEN", 1000.0f, 460.0f);
    ui::label(scene, unlock, "Line", "Score enough points before the clock runs out.", 40, 0.5f, 0.5f, 0.0f, 10.0f,
              900.0f, 60.0f, ui::kPaper);
    ui::button(scene, unlock, "ModeUnlockClaim", "CLAIM", 0.5f, 0.0f, 0.0f, 40.0f, 360.0f, 100.0f, ui::kOrange,
               &modeReward, "ClaimPrize");
    modeReward.panel_to_open = rootOf(unlock);

    // The profile editor.
    Object& profileCard = ui::dialog(scene, canvas, "ProfilePanel", "YOUR PROFILE", 1200.0f, 760.0f);
    Object& profileRoot = *profileCard.parent();
    auto& editor = profileRoot.addComponent<create_profile>();
    editor.manager_obj = refTo(screenObject);
    Object& preview = ui::box(scene, profileCard, "Preview", 0.0f, 1.0f, 70.0f, -160.0f, 220.0f, 220.0f);
    auto& previewImage = preview.addComponent<Image>();
    previewImage.sprite = AvatarTint::spriteName(0);
    preview.addComponent<AvatarTint>().initial =
        Ref<Text>(&ui::label(scene, preview, "Initial", "R", 110, 0.5f, 0.5f, 0.0f, 0.0f, 220.0f, 165.0f, ui::kInk));
    editor.profile_pic = Ref<Image>(&previewImage);
    ui::label(scene, profileCard, "NameCaption", "NAME", 36, 0.0f, 1.0f, 330.0f, -160.0f, 400.0f, 54.0f, ui::kMuted,
              Text::Alignment::MiddleLeft);
    Object& field = ui::box(scene, profileCard, "NameInput", 0.0f, 1.0f, 330.0f, -220.0f, 780.0f, 96.0f);
    auto& input = field.addComponent<InputField>();
    input.characterLimit = static_cast<int>(create_profile::kNameLimit);
    editor.inputField = Ref<InputField>(&input);
    ui::label(scene, profileCard, "PictureCaption", "PICTURE", 36, 0.0f, 1.0f, 330.0f, -350.0f, 400.0f, 54.0f,
              ui::kMuted, Text::Alignment::MiddleLeft);
    for (int i = 0; i < AvatarTint::kPictures; ++i) {
        const float x = 330.0f + static_cast<float>(i) * 130.0f;
        Object& ring =
            ui::box(scene, profileCard, "Highlight" + std::to_string(i), 0.0f, 1.0f, x - 8.0f, -402.0f, 126.0f, 126.0f);
        auto& ringImage = ring.addComponent<Image>();
        ringImage.color = ui::kOrange;
        ringImage.sprite = "Rounded";
        ringImage.raycastTarget = false;
        ring.setActive(false);
        editor.highlighter_images.push_back(refTo(ring));
        Button& pick = ui::button(scene, profileCard, "Picture" + std::to_string(i), "", 0.0f, 1.0f, x, -410.0f, 110.0f,
                                  110.0f, ui::kSlate, &editor, "pictures_clicked", Value(i));
        auto* pickImage = pick.object().getComponent<Image>();
        pickImage->sprite = AvatarTint::spriteName(i);
        pick.object().addComponent<AvatarTint>().initial = Ref<Text>(pick.object().findChild("Label")->getComponent<Text>());
        editor.images.emplace_back(pickImage);
    }
    ui::button(scene, profileCard, "ProfileSave", "SAVE", 0.5f, 0.0f, 200.0f, 40.0f, 360.0f, 100.0f, ui::kOrange,
               &editor, "create");
    back(ui::button(scene, profileCard, "ProfileClose", "CLOSE", 0.5f, 0.0f, -200.0f, 40.0f, 360.0f, 100.0f, ui::kSlate,
                    &editor, "close"));

    // Exit, the share note and the switch loading card. Each shop has its
    // own not-enough-coins dialog.
    Object& exitCard = ui::dialog(scene, canvas, "ExitPanel", "LEAVE THE GAME?", 900.0f, 420.0f);
    ui::button(scene, exitCard, "ExitYes", "YES", 0.5f, 0.0f, 200.0f, 50.0f, 340.0f, 100.0f, ui::kOrange, &menu,
               "OnYes");
    back(ui::button(scene, exitCard, "ExitClose", "NO", 0.5f, 0.0f, -200.0f, 50.0f, 340.0f, 100.0f, ui::kSlate, &menu,
                    "OnCancel"));
    Object& note = ui::notice(scene, canvas, "ShareConfirmation", "Store link copied. Paste it anywhere to share.", 40,
                              0.5f, 0.0f, 0.0f, 180.0f, 1000.0f, 110.0f, ui::kInk, ui::kTeal);

    Object& loadingRoot =
        *ui::loadingCard(scene, canvas, "Loading", "LOADING", "Tip: a robot shoots, a car rams. Change often.", false)
             .root;

    // The card a way out of the front end shows through its 9 s wait (the
    // menu shows none of its own there; the derby is not in this build, so
    // its button shows nothing).
    Object& leavingRoot =
        *ui::loadingCard(scene, canvas, "LeavingCard", "LOADING", "Tip: change into the car to outrun a crowd.", false)
             .root;
    auto& leaving = leavingRoot.addComponent<PanelToggle>();
    leaving.panel = refTo(leavingRoot);
    for (const char* way : {"PlayButton", "OpenWorldButton"}) {
        if (Object* b = findNamed(*main.root, way)) b->getComponent<Button>()->bind(leaving, "Show");
    }

    profileRoot.setActive(false);

    // The robot screen opens over the car gun screen, which waits beneath it
    // (put away while covered); the main menu's car gun button opens it alone.
    menu.CarRobotSelectionObject = Ref<Object>(robotPanel);
    menu.RobotGunSelection = Ref<Object>(robotGunPanel);
    menu.GunSelection = Ref<Object>(carGunPanel);
    menu.mainMenuNewObject = refTo(*main.root);
    menu.mode_selection = refTo(*modes.root);
    menu.using_obj = refTo(*main.root);
    menu.loading = refTo(loadingRoot);
    menu.exitPanel = rootOf(exitCard);
    menu.shareConfirmation = refTo(note);
    menu.characterSelectionBackOnObj = {refTo(*main.title)};
    menu.robotselectionOnBack = {Ref<Object>(robotPanel)};
    menu.gunselectionBackOn = {Ref<Object>(robotGunPanel)};

    screen.daily_reward_panel = rootOf(rewards);
    screen.profile_panel = refTo(profileRoot);
    screen.playerCoinsText = {Ref<Text>(main.coins), Ref<Text>(modes.coins)};
    screen.profile_pic = {Ref<Image>(main.profile.picture), Ref<Image>(modes.profile.picture)};
    screen.name_text = {Ref<Text>(main.profile.name), Ref<Text>(modes.profile.name)};
    screen.using_obj = refTo(*main.root);
    for (Object* m : modes.modes) screen.modes.push_back(refTo(*m));
    screen.modeSelectionScreen = refTo(*modes.root);
    screen.Loading = refTo(*modes.loading);
    screen.ModeBar = refTo(*modes.bar);
    screen.btn = refTo(*modes.modes[0]);

    // A confirmed robot goes back to the main panel; the gun shops' back
    // buttons close their screen and go back behind the loading card.
    shareWith(robotPanel, "CarRobotSelectionObject", robotPanel);
    shareWith(robotPanel, "mainMenuNewObject", main.root);
    shareWith(robotPanel, "GunSelection", carGunPanel);
    for (auto [panel, back] : {std::pair{robotGunPanel, "RobotGunSelectionBack"}, std::pair{carGunPanel, "CarGunSelectionBack"}}) {
        Object* backButton = panel ? findNamed(*panel, back) : nullptr;
        Button* b = backButton ? backButton->getComponent<Button>() : nullptr;
        if (!b) {
            Log::warning(std::string("CarRobotSelection: no ") + back + " to leave its shop with");
            continue;
        }
        auto& closer = panel->addComponent<PanelToggle>();
        closer.panel = Ref<Object>(panel);
        b->bind(closer, "Hide");
        b->bind(menu, "backToMainMenu");
    }
}
