// The robot, robot gun and car gun panels of the front end. Each is a
// full-screen panel: a title bar with the back button and the coin balance,
// a card of stats on the left, the model on its turntable on the right with
// the browse arrows beside it, and the buy or select button beneath. The
// models stand on a stage of their own far above the menu's world, seen by
// a camera that is on only while its panel is.
#include "content/frontend/selection_panels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "content/frontend/menu_props.h"
#include "content/frontend/selection_cover.h"
#include "content/ui_kit.h"
#include "content/frontend/selection_nameplate.h"
#include "content/frontend/selection_stage.h"
#include "content/frontend/selection_video_button.h"
#include "content/robot_gun_looks.h"
#include "content/skin_palette.h"
#include "content/stage.h"
#include "frontend/car_gun_selection_manager.h"
#include "frontend/car_selection.h"
#include "frontend/shop_common.h"
#include "frontend/robot_gun_selection.h"
#include "level/game_manager.h"
#include "platform/audio/audio.h"
#include "progress/keys.h"
#include "progress/player_prefs_manager.h"
#include "platform/render/components.h"
#include "platform/render/models.h"
#include "platform/ui/ui.h"
#include "vehicles/cam_roate.h"

using namespace platform;

namespace content::frontend {

namespace {

// Where each panel's stage stands: far above and apart, so no stage and
// nothing of the menu's world ever shares a view.
constexpr glm::vec3 kRobotStage{0.0f, 1000.0f, 0.0f};
// The floor and the front and back walls reach 40 units to each side of a stage's middle, so
// stages 100 units apart leave 20 units free between neighbours. Wider studio parts need wider
// spacing here.
constexpr glm::vec3 kRobotGunStage{100.0f, 1000.0f, 0.0f};
constexpr glm::vec3 kCarGunStage{200.0f, 1000.0f, 0.0f};
constexpr glm::vec4 kPlinth{0.16f, 0.18f, 0.24f, 1.0f};
constexpr glm::vec4 kPlinthRing{0.1f, 0.72f, 0.7f, 1.0f};
constexpr glm::vec4 kStudioFloor{0.09f, 0.1f, 0.14f, 1.0f};
constexpr glm::vec4 kStudioWall{0.06f, 0.08f, 0.12f, 1.0f};
constexpr glm::vec4 kStudioStrip{0.08f, 0.42f, 0.42f, 1.0f};
constexpr float kStageFieldOfView = 40.0f;
constexpr float kStagePitch = 10.0f;
// The bars take this less 100, so 540, and the name less 60. The left arrow's x of 760 depends on
// it too: the card starts at 60 and ends at 700, which leaves a gap of 60.
constexpr float kCardW = 640.0f;

// A labelled stat bar; returns the fill image.
Image& statBar(Scene& scene, Object& parent, const std::string& name, const std::string& caption, float y, float width,
               const glm::vec4& fill) {
    Object& row = ui::box(scene, parent, name, 0.5f, 1.0f, 0.0f, y, width, 78.0f);
    ui::label(scene, row, "Caption", caption, 34, 0.0f, 1.0f, 0.0f, 0.0f, width, 40.0f, ui::kMuted,
              Text::Alignment::MiddleLeft);
    return ui::bar(scene, row, "Bar", 0.0f, 0.0f, 0.0f, 0.0f, width, 26.0f, fill);
}

// A shop's loading card with its progress bar, which `filler` gets.
Object* loadingPanel(Scene& scene, Object& panel, const std::string& caption, Image** filler) {
    const ui::LoadingCard card = ui::loadingCard(scene, panel, "LoadingDailog", caption, "", true);
    *filler = card.bar;
    return card.root;
}

// Colours go to the renderers by position: the first colour to the first part found, and so on,
// hidden parts included. The shorter list decides where it stops, so with 3 colours and 5 parts
// the last 2 parts keep the colour they had. Changing the order of a model's parts changes which
// part gets which colour.
void paint(Object& model, const std::vector<glm::vec4>& set) {
    const auto parts = model.getComponentsInChildren<MeshRenderer>(true);
    for (size_t i = 0; i < parts.size() && i < set.size(); ++i) parts[i]->material.color = set[i];
}

// A stage: a camera looking at a plinth whose top turns; models go on `spinner`.
struct Stage3D {
    Object* root = nullptr;
    Object* spinner = nullptr;
};
// `at` is the stage's place in the world, `distance` how far back the camera starts and `height`
// the level above the plinth it is aimed at. Everything else is placed relative to the root, so a
// stage can be moved by `at` alone.
Stage3D buildStage3D(Scene& scene, const std::string& name, glm::vec3 at, float distance, float height) {
    Object& root = scene.createObject(name);
    root.transform().setLocalPosition(at);
    Object& cam = scene.createObject("StageCamera", &root);
    auto& camera = cam.addComponent<Camera>();
    camera.depth = 5.0f;
    camera.fieldOfView = kStageFieldOfView;
    camera.backgroundColor = {0.05f, 0.07f, 0.11f, 1.0f};
    // Off to the left of the plinth by a share of the distance, so the model
    // stands between the stats card and the right-hand arrow, and a little
    // above, looking down on the plinth.
    cam.transform().setLocalPosition({-0.16f * distance, height + std::tan(glm::radians(kStagePitch)) * distance,
                                      -distance});
    // The same pitch raised the camera above, so its line of sight comes down to `height` by the
    // time it reaches the plinth's middle. For the robot stage, 8 back and 1.2 high, the camera
    // starts at x -1.28 and y 1.2 + 0.176 × 8, about 2.61, and its view is back at 1.2 when it
    // gets to z 0.
    cam.transform().setLocalEulerAngles({kStagePitch, 0.0f, 0.0f});
    // A studio: a dark floor and a back wall with a teal light strip, so the
    // models never stand against the open sky.
    part(scene, "Floor", root, PrimitiveShape::Box, {0.0f, -0.3f, 10.0f}, {80.0f, 0.1f, 60.0f}, kStudioFloor);
    part(scene, "Wall", root, PrimitiveShape::Box, {0.0f, 8.0f, 18.0f}, {80.0f, 20.0f, 0.5f}, kStudioWall);
    part(scene, "LightStrip", root, PrimitiveShape::Box, {0.0f, -0.2f, 17.6f}, {80.0f, 0.12f, 0.2f}, kStudioStrip);
    // The camera goes round the plinth, so the studio closes all the way round.
    part(scene, "WallBack", root, PrimitiveShape::Box, {0.0f, 8.0f, -18.0f}, {80.0f, 20.0f, 0.5f}, kStudioWall);
    // The walls stand 18 units out on all four sides. The longest camera distance, 9 on the car
    // gun stage with 1.44 to the side, is about 9.1 from the middle, so a camera circling at its
    // starting radius stays inside.
    part(scene, "WallLeft", root, PrimitiveShape::Box, {-18.0f, 8.0f, 0.0f}, {0.5f, 20.0f, 80.0f}, kStudioWall);
    part(scene, "WallRight", root, PrimitiveShape::Box, {18.0f, 8.0f, 0.0f}, {0.5f, 20.0f, 80.0f}, kStudioWall);
    for (float side : {-1.0f, 1.0f}) {
        part(scene, side < 0.0f ? "LightStripLeft" : "LightStripRight", root, PrimitiveShape::Box,
             {17.6f * side, -0.2f, 0.0f}, {0.2f, 0.12f, 80.0f}, kStudioStrip);
    }
    part(scene, "LightStripBack", root, PrimitiveShape::Box, {0.0f, -0.2f, -17.6f}, {80.0f, 0.12f, 0.2f}, kStudioStrip);
    part(scene, "Plinth", root, PrimitiveShape::Cylinder, {0.0f, -0.15f, 0.0f}, {3.4f, 0.15f, 3.4f}, kPlinth);
    part(scene, "PlinthRing", root, PrimitiveShape::Cylinder, {0.0f, -0.17f, 0.0f}, {3.6f, 0.12f, 3.6f}, kPlinthRing);
    // The models stand still on the turntable; the camera goes round them,
    // slowly by itself and faster under a swipe.
    Object& spinner = scene.createObject("Turntable", &root);
    cam.addComponent<CamRoate>().vehicleRoot = Ref<Object>(&spinner);
    // Switched off last and only at the root: the parts beneath stay on themselves, so switching
    // the root on brings back camera, studio and turntable together.
    root.setActive(false);
    return {&root, &spinner};
}

// "StatShiftTime" for the stat "shiftTime".
std::string statRowName(const char* stat) {
    // With "shiftTime" the joined name is "StatshiftTime" and index 4 is the first letter of the
    // stat, which becomes S. The stat must not be empty, or there is no letter at index 4. toupper
    // needs a value in the range of unsigned char, hence the inner cast.
    std::string name = std::string("Stat") + stat;
    name[4] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[4])));
    return name;
}

// The title bar: back button, title, coin balance.
Text& titleBar(Scene& scene, Object& panel, const std::string& name, const std::string& title, Component& target,
               const char* backOp, const std::string& backCaption) {
    ui::button(scene, panel, name + "Back", "< " + backCaption, 0.0f, 1.0f, 40.0f, -36.0f, 260.0f, 96.0f, ui::kSlate,
               &target, backOp)
        .object()
        .addComponent<BackControl>();
    ui::label(scene, panel, "Title", title, 72, 0.5f, 1.0f, 0.0f, -30.0f, 1100.0f, 110.0f, ui::kOrange);
    return ui::coinBox(scene, panel);
}

// The not-enough-coins message over the panel, and the way to close it.
// Panels that pay coins for a watched video (`AdCoins`) offer one here too.
Object& notEnoughPanel(Scene& scene, Object& panel, const ::frontend::ShopCatalog& shop, Component& target,
                       bool paysForVideos) {
    Object& shade = ui::panel(scene, panel, "NotEnoughCoins", ui::kShade);
    shade.addComponent<Dialog>();
    Object& c = ui::card(scene, shade, "Card", 0.5f, 0.5f, 0.0f, 0.0f, 1000.0f, 460.0f, ui::kCard, ui::kRim);
    ui::label(scene, c, "Title", shop.text("notEnough"), 68, 0.5f, 1.0f, 0.0f, -40.0f, 900.0f, 100.0f, ui::kOrange);
    ui::label(scene, c, "Hint", shop.text("notEnoughHint"), 40, 0.5f, 0.5f, 0.0f, 10.0f, 900.0f, 70.0f, ui::kPaper);
    // Two 360 wide buttons at -200 and 200 leave 40 units between them; a lone button sits in the
    // middle.
    const float closeX = paysForVideos ? -200.0f : 0.0f;
    ui::button(scene, c, "NotEnoughClose", shop.text("ok"), 0.5f, 0.0f, closeX, 50.0f, 360.0f, 110.0f, ui::kOrange,
               &target, "DisableNotEnough")
        .object()
        .addComponent<BackControl>();
    // The video button calls "AdCoins" on the target by name, so pass true only for a target that
    // has that operation.
    if (paysForVideos) {
        Object& watch = ui::button(scene, c, "WatchForCoins", shop.text("watchCoins"), 0.5f, 0.0f, 200.0f, 50.0f,
                                   360.0f, 110.0f, ui::kTeal, nullptr, "", {}, 40)
                            .object();
        auto& vb = watch.addComponent<SelectionVideoButton>();
        vb.target = Ref<Component>(&target);
        vb.op = "AdCoins";
        // The button was made with no target because the component it calls sits on the button
        // itself and can only be added afterwards. One press then does both things: it starts the
        // video and closes this message.
        watch.getComponent<Button>()->bind(vb, "Watch");
        watch.getComponent<Button>()->bind(target, "DisableNotEnough");
    }
    return shade;
}

// The buy button with its price and the select button, at one place; one shows at a time.
struct BuySelect {
    Object* buy = nullptr;
    Text* price = nullptr;
    Object* select = nullptr;
};
BuySelect buySelect(Scene& scene, Object& panel, const ::frontend::ShopCatalog& shop, Component& target,
                    const char* selectOp, const std::string& selectCaption) {
    BuySelect out;
    Object& buy = ui::button(scene, panel, "BuyButton", shop.text("buy"), 1.0f, 0.0f, -60.0f, 50.0f, 520.0f, 130.0f,
                             ui::kOrange, &target, "Buy", {}, 52)
                      .object();
    if (Object* l = buy.findChild("Label")) {
        auto* r = l->getComponent<RectLayout>();
        r->place(0.0f, 0.5f, 40.0f, 0.0f, 200.0f, 100.0f);
        l->getComponent<Text>()->alignment = Text::Alignment::MiddleLeft;
    }
    // Counted from the right edge, the coin covers 40 to 92 and the price starts at 104, leaving
    // 12 between them.
    ui::mark(scene, buy, "CoinIcon", 1.0f, 0.5f, -40.0f, 0.0f, 52.0f, 52.0f, ui::kGold);
    Text& price = ui::label(scene, buy, "Price", "0", 52, 1.0f, 0.5f, -104.0f, 0.0f, 260.0f, 100.0f, ui::kInk,
                            Text::Alignment::MiddleRight);
    out.buy = &buy;
    out.price = &price;
    // Same anchor, offset and size as the buy button, so the manager has to hide one before it
    // shows the other.
    out.select = &ui::button(scene, panel, "SelectButton", selectCaption, 1.0f, 0.0f, -60.0f, 50.0f, 520.0f, 130.0f,
                             ui::kTeal, &target, selectOp, {}, 52)
                      .object();
    return out;
}

// The stats card on the left, with the name of what is shown on top.
Object& statsCard(Scene& scene, Object& panel, float height, Text** name) {
    // The name label starts empty and is passed out through `name`, which must not be null;
    // nameplate later gets it and keeps its text up to date.
    Object& c = ui::card(scene, panel, "StatsCard", 0.0f, 0.5f, 60.0f, -30.0f, kCardW, height, ui::kCard, ui::kRim);
    *name = &ui::label(scene, c, "Name", "", 56, 0.5f, 1.0f, 0.0f, -30.0f, kCardW - 60.0f, 80.0f, ui::kTeal);
    return c;
}

// `ax` picks the edge `x` is counted from. The panels use 0 with 760, just right of the stats
// card, and 1 with -60, at the right edge, so the model stands between the two.
Object& arrow(Scene& scene, Object& panel, const std::string& name, const char* caption, float ax, float x,
              Component& target, const char* op) {
    return ui::button(scene, panel, name, caption, ax, 0.5f, x, -30.0f, 120.0f, 150.0f, ui::kSlate, &target, op, {}, 72)
        .object();
}

// `names` is indexed by the same number `shown` returns, so it must be in the manager's order.
// `shown` is still empty here: each caller sets it on the returned plate straight away, before the
// plate runs its first frame.
SelectionNameplate& nameplate(Object& panel, Text& label, std::vector<std::string> names) {
    auto& plate = panel.addComponent<SelectionNameplate>();
    plate.label = Ref<Text>(&label);
    plate.names = std::move(names);
    return plate;
}

// ---- robots -------------------------------------------------------------------------------------------------

Object& robotModel(Scene& scene, Object& parent, int robot) {
    Object& holder = scene.createObject("Robot" + std::to_string(robot), &parent);
    // Either set may be null; the model then keeps the plain white it was spawned with.
    const char* robotSet = GameManager::robotSkinSetFor(robot);
    const char* carSet = GameManager::carSkinSetFor(robot);
    Object& figure = spawnModel(scene, Model::Robot, glm::vec4(1.0f), &holder);
    // The stage camera starts on the -z side, so the figure at 0.35 stands behind and the car at
    // -1.05 in front of it.
    figure.transform().setLocalPosition({0.0f, 0.0f, 0.35f});
    figure.transform().setLocalScale(glm::vec3(1.15f));
    if (robotSet) paint(figure, content::skinSet(robotSet));
    // The robot's car form parked at its feet, so the skin of both shows.
    Object& car = spawnModel(scene, Model::Car, glm::vec4(1.0f), &holder);
    car.transform().setLocalPosition({0.0f, 0.0f, -1.05f});
    car.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    car.transform().setLocalScale({0.85f, 0.85f, 0.85f});
    if (carSet) paint(car, content::skinSet(carSet));
    holder.setActive(false);
    return holder;
}

// The panel object carries the CarSelection, and the rest of this function builds the parts it
// works on and hands them over through its fields. The buttons call it by operation name, so
// renaming such an operation in CarSelection means changing the string here as well.
Object& robotPanel(Scene& scene, Object& canvas, const ::frontend::ShopCatalog& shop) {
    Object& panel = ui::panel(scene, canvas, "RobotSelection", glm::vec4(0.0f));
    panel.addComponent<AudioSource>().clip = "click";
    auto& sel = panel.addComponent<CarSelection>();
    Stage3D stage = buildStage3D(scene, "RobotStage", kRobotStage, 8.0f, 1.2f);
    panel.addComponent<SelectionStage>().stage = Ref<Object>(stage.root);

    sel.playerCoinsText = Ref<Text>(&titleBar(scene, panel, "RobotSelection", shop.text("robotTitle"), sel, "BackToMenu",
                                              shop.text("back")));
    Text* name = nullptr;
    Object& c = statsCard(scene, panel, 720.0f, &name);
    // Each key is used three times: for the row's name, for the caption looked up in the shop's
    // texts, and by its position for the bar's place in statsFIllerImages. Reordering the keys
    // moves the bars in that list too.
    const char* statKeys[] = {"power", "weight", "grip", "shiftTime"};
    const glm::vec4 fills[] = {ui::kOrange, ui::kTeal, ui::kOrange, ui::kTeal};
    // The rows start at -140, -255, -370 and -485, so the last ends at -563. In a card 720 tall
    // that leaves 157 units at the bottom, enough for the video button, which reaches up to 130.
    for (int i = 0; i < 4; ++i) {
        Image& bar = statBar(scene, c, statRowName(statKeys[i]), shop.text(statKeys[i]),
                             -140.0f - 115.0f * static_cast<float>(i), kCardW - 100.0f, fills[i]);
        sel.statsFIllerImages.emplace_back(&bar);
    }
    // Taken over into the component because the catalogue is a local of buildSelectionPanels and
    // is gone once the panels are built.
    sel.power = shop.power;
    sel.weight = shop.weight;
    sel.grip = shop.grip;
    sel.shiftTime = shop.shiftTime;

    std::vector<std::string> names;
    const int count = std::min<int>(static_cast<int>(shop.robots.size()), CarSelection::kPaintedRobots);
    for (int i = 0; i < count; ++i) {
        // Index i must mean the same robot in Cars, coinPrices and names, so all three grow
        // together in this loop.
        sel.Cars.emplace_back(&robotModel(scene, *stage.spinner, i));
        sel.coinPrices.push_back(shop.robots[static_cast<size_t>(i)].price);
        names.push_back(shop.robots[static_cast<size_t>(i)].name);
    }
    // The function outlives this builder, so it keeps a Ref and not the local reference. Once the
    // component is gone the Ref tests false and the function returns -1, which is no robot's
    // index.
    const Ref<CarSelection> shown(&sel);
    nameplate(panel, *name, std::move(names)).shown = [shown] { return shown ? shown->temp : -1; };

    sel.previousButton = Ref<Object>(&arrow(scene, panel, "PreviousRobot", "<", 0.0f, 760.0f, sel, "Previous"));
    sel.nextButton = Ref<Object>(&arrow(scene, panel, "NextRobot", ">", 1.0f, -60.0f, sel, "Next"));
    const BuySelect bs = buySelect(scene, panel, shop, sel, "SelectCar", shop.text("select"));
    sel.buyButton = Ref<Object>(bs.buy);
    sel.buyButtonText = Ref<Text>(bs.price);
    sel.selectButton = Ref<Object>(bs.select);
    // A robot for sale can also be unlocked by a rewarded video; its button
    // shows exactly while the buy button does.
    Object& watch = ui::button(scene, c, "WatchVideo", shop.text("watchUnlock"), 0.5f, 0.0f, 0.0f, 40.0f,
                               kCardW - 100.0f, 90.0f, ui::kTeal, nullptr, "", {}, 40)
                        .object();
    auto& vb = watch.addComponent<SelectionVideoButton>();
    vb.target = Ref<Component>(&sel);
    vb.op = "CheckRobotStatus";
    // One button serves all the robots, so it gets the start of the key and a function for the
    // index shown, not one finished key.
    vb.ownPrefix = progress::keys::robotStatus.prefix();
    vb.shown = [shown] { return shown ? shown->temp : -1; };
    watch.getComponent<Button>()->bind(vb, "Watch");
    watch.setActive(false);
    // The component that ties a 3D stage to its panel is used here with a plain button: it sits on
    // the buy button and gets the video button as its stage. CarSelection itself is handed no
    // reference to the video button.
    bs.buy->addComponent<SelectionStage>().stage = Ref<Object>(&watch);
    sel.NotEnoughCoins = Ref<Object>(&notEnoughPanel(scene, panel, shop, sel, true));
    Image* filler = nullptr;
    sel.LoadingDailog = Ref<Object>(loadingPanel(scene, panel, shop.text("loading"), &filler));
    sel.LoadingFiller = Ref<Image>(filler);
    return panel;
}

// ---- robot guns ---------------------------------------------------------------------------------------------

// A gun on the turntable, the look the robot holds in a level.
Object& robotGunModel(Scene& scene, Object& parent, int gun) {
    Object& g = *content::buildRobotGunLook(scene, parent, gun, "Gun" + std::to_string(gun)).root;
    g.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    g.setActive(false);
    return g;
}

Object& robotGunPanel(Scene& scene, Object& canvas, const ::frontend::ShopCatalog& shop) {
    Object& panel = ui::panel(scene, canvas, "RobotGunSelection", glm::vec4(0.0f));
    panel.addComponent<AudioSource>().clip = "click";
    auto& sel = panel.addComponent<RobotGunSelection>();
    Stage3D stage = buildStage3D(scene, "RobotGunStage", kRobotGunStage, 5.5f, 0.9f);
    panel.addComponent<SelectionStage>().stage = Ref<Object>(stage.root);

    sel.playerCoinsText = Ref<Text>(&titleBar(scene, panel, "RobotGunSelection", shop.text("robotGunTitle"), sel,
                                              "BackToMenu", shop.text("back")));
    Text* name = nullptr;
    Object& c = statsCard(scene, panel, 640.0f, &name);
    const char* statKeys[] = {"damage", "range", "recoil"};
    const glm::vec4 fills[] = {ui::kOrange, ui::kTeal, ui::kOrange};
    for (int i = 0; i < 3; ++i) {
        Image& bar = statBar(scene, c, statRowName(statKeys[i]), shop.text(statKeys[i]),
                             -140.0f - 115.0f * static_cast<float>(i), kCardW - 100.0f, fills[i]);
        sel.statsFIllerImages.emplace_back(&bar);
    }
    // Two videos unlock a gun: the count and the watch button of the gun shown.
    Object& video = ui::box(scene, c, "VideoUnlock", 0.5f, 0.0f, 0.0f, 50.0f, kCardW - 100.0f, 100.0f);
    Text& count = ui::label(scene, video, "VideoCount", "0/2", 44, 0.0f, 0.5f, 0.0f, 0.0f, 200.0f, 90.0f, ui::kGold);
    count.alignment = Text::Alignment::MiddleLeft;
    sel.videoAdButton = Ref<Object>(&video);
    sel.videoAdText = Ref<Text>(&count);
    std::vector<std::string> names;
    for (int i = 0; i < RobotGunSelection::kGuns && i < static_cast<int>(shop.robotGuns.size()); ++i) {
        const auto& item = shop.robotGuns[static_cast<size_t>(i)];
        sel.Weapons.emplace_back(&robotGunModel(scene, *stage.spinner, i));
        sel.coinPrices.push_back(item.price);
        // The stats at 0, 1 and 2 are damage, range and recoil, the same order as the bars above.
        sel.damage.push_back(item.stats[0]);
        sel.range.push_back(item.stats[1]);
        sel.recoil.push_back(item.stats[2]);
        names.push_back(item.name);
        // Every gun gets a button at the same spot in the row, so only one may be on at a time.
        // All start hidden, and rewardedButtons keeps them by gun index.
        Object& watch = ui::button(scene, video, "WatchVideo" + std::to_string(i), shop.text("watch"), 1.0f, 0.5f, 0.0f,
                                   0.0f, 300.0f, 90.0f, ui::kTeal, nullptr, "", {}, 40)
                            .object();
        auto& vb = watch.addComponent<SelectionVideoButton>();
        vb.target = Ref<Component>(&sel);
        vb.op = "WatchVideoAdToUnlock";
        watch.getComponent<Button>()->bind(vb, "Watch");
        watch.setActive(false);
        sel.rewardedButtons.emplace_back(&watch);
    }
    const Ref<RobotGunSelection> shown(&sel);
    nameplate(panel, *name, std::move(names)).shown = [shown] { return shown ? shown->temp : -1; };

    // Quick start: the first career levels straight from here.
    Object& quick = ui::card(scene, panel, "QuickStart", 0.5f, 0.0f, 60.0f, 50.0f, 600.0f, 130.0f, ui::kCard, ui::kRim);
    ui::label(scene, quick, "Caption", shop.text("startLevel"), 34, 0.0f, 0.5f, 24.0f, 0.0f, 230.0f, 80.0f, ui::kMuted)
        .alignment = Text::Alignment::MiddleLeft;
    // Read once while the panel is built. A negative stored value counts as 0, which still opens
    // level 1.
    const int open = std::max(0, progress::keys::UnlockedLevels.get());
    // Counted from the card's right edge, n = 1 is at -244, n = 2 at -134 and n = 3 at -24. At 96
    // wide they are 14 apart, and the first reaches 340 from the right, 6 units clear of the
    // caption.
    for (int n = 1; n <= 3; ++n) {
        Object& b = ui::button(scene, quick, "StartLevel" + std::to_string(n), std::to_string(n), 1.0f, 0.5f,
                               -24.0f - 110.0f * static_cast<float>(3 - n), 0.0f, 96.0f, 96.0f, ui::kOrange, &sel,
                               "SelectLevel", Value(n), 48)
                        .object();
        // With open at 0 only button 1 works, at 1 buttons 1 and 2, and from 2 up all three. The
        // level passed to SelectLevel counts from 1, hence the n - 1.
        b.getComponent<Button>()->interactable = n - 1 <= open;
    }

    sel.previousButton = Ref<Object>(&arrow(scene, panel, "PreviousGun", "<", 0.0f, 760.0f, sel, "Previous"));
    sel.nextButton = Ref<Object>(&arrow(scene, panel, "NextGun", ">", 1.0f, -60.0f, sel, "Next"));
    const BuySelect bs = buySelect(scene, panel, shop, sel, "SelectRobot", shop.text("select"));
    sel.buyButton = Ref<Object>(bs.buy);
    sel.buyButtonText = Ref<Text>(bs.price);
    sel.selectButton = Ref<Object>(bs.select);
    sel.NotEnoughCoins = Ref<Object>(&notEnoughPanel(scene, panel, shop, sel, true));
    Image* filler = nullptr;
    sel.LoadingDailog = Ref<Object>(loadingPanel(scene, panel, shop.text("loading"), &filler));
    sel.LoadingFiller = Ref<Image>(filler);
    return panel;
}

// ---- car guns -----------------------------------------------------------------------------------------------

// The car of a robot body with its three roof guns as children of "Guns".
Object& carWithGuns(Scene& scene, Object& parent, int body, Object*& guns) {
    Object& holder = scene.createObject("CarBody" + std::to_string(body), &parent);
    Object& car = spawnModel(scene, Model::Car, glm::vec4(1.0f), &holder);
    car.transform().setLocalScale({1.4f, 1.4f, 1.4f});
    // Body 0 wears the car skin of robot 1 and the other body that of robot 4. A null set leaves
    // the car white.
    if (const char* set = GameManager::carSkinSetFor(body == 0 ? 1 : 4)) paint(car, content::skinSet(set));
    // Placed under the holder and not under the car, so the car's 1.4 scale does not stretch the
    // guns or shift them. The manager gets this node alone, so keep the children in the order of
    // the gun indexes.
    Object& g = scene.createObject("Guns", &holder);
    g.transform().setLocalPosition({0.0f, 1.75f, -0.1f});
    const glm::vec4 dark{0.14f, 0.14f, 0.16f, 1.0f};
    // 0 a hood gun, 1 a rocket pod, 2 twin lasers.
    Object& hood = scene.createObject("HoodGun", &g);
    part(scene, "Mount", hood, PrimitiveShape::Box, {0, 0, 0}, {0.35f, 0.2f, 0.35f}, dark);
    part(scene, "Barrel", hood, PrimitiveShape::Cylinder, {0, 0.05f, 0.55f}, {0.12f, 0.45f, 0.12f}, dark, {90, 0, 0});
    Object& pod = scene.createObject("RocketPod", &g);
    part(scene, "Pod", pod, PrimitiveShape::Box, {0, 0.05f, 0.1f}, {0.7f, 0.35f, 0.8f}, {0.5f, 0.2f, 0.18f, 1});
    // A two by two grid: i % 2 picks x -0.17 or 0.17, i / 2 picks y -0.05 or 0.15. Tube 3, for
    // example, is at 0.17, 0.15. The tubes sit at z 0.5, the pod's front face.
    for (int i = 0; i < 4; ++i) {
        part(scene, "Tube" + std::to_string(i), pod, PrimitiveShape::Cylinder,
             {-0.17f + 0.34f * static_cast<float>(i % 2), -0.05f + 0.2f * static_cast<float>(i / 2), 0.5f},
             {0.12f, 0.05f, 0.12f}, dark, {90, 0, 0});
    }
    Object& lasers = scene.createObject("TwinLasers", &g);
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -0.45f : 0.45f;
        part(scene, "Emitter" + std::to_string(i), lasers, PrimitiveShape::Cylinder, {x, 0.0f, 0.2f},
             {0.16f, 0.55f, 0.16f}, ui::kTeal, {90, 0, 0});
        part(scene, "Base" + std::to_string(i), lasers, PrimitiveShape::Box, {x, -0.1f, -0.2f}, {0.25f, 0.2f, 0.4f}, dark);
    }
    hood.setActive(false);
    pod.setActive(false);
    lasers.setActive(false);
    guns = &g;
    holder.setActive(false);
    return holder;
}

// The car gun panel opens on its own from the main menu and also beneath the
// robot panel; its look and its stage sit under "Content" so that it can be
// put away while the robot panel covers it.
struct CarGunPanel {
    Object* root = nullptr;
    Object* content = nullptr;
};
CarGunPanel carGunPanel(Scene& scene, Object& canvas, const ::frontend::ShopCatalog& shop) {
    Object& root = ui::panel(scene, canvas, "CarGunSelection", glm::vec4(0.0f));
    root.addComponent<AudioSource>().clip = "click";
    auto& sel = root.addComponent<CarGunSelectionManager>();
    Object& panel = scene.createObject("Content", &root);
    panel.addComponent<RectLayout>().stretch();
    Stage3D stage = buildStage3D(scene, "CarGunStage", kCarGunStage, 9.0f, 1.0f);
    // On Content and not on the root, so putting the look away takes the stage and its camera with
    // it while the manager on the root keeps running.
    panel.addComponent<SelectionStage>().stage = Ref<Object>(stage.root);

    sel.playerCoinsText = Ref<Text>(&titleBar(scene, panel, "CarGunSelection", shop.text("carGunTitle"), sel,
                                              "BackToMenu", shop.text("back")));
    Text* name = nullptr;
    Object& c = statsCard(scene, panel, 560.0f, &name);
    const char* statKeys[] = {"damage", "range"};
    const glm::vec4 fills[] = {ui::kOrange, ui::kTeal};
    for (int i = 0; i < 2; ++i) {
        Image& bar = statBar(scene, c, statRowName(statKeys[i]), shop.text(statKeys[i]),
                             -140.0f - 115.0f * static_cast<float>(i), kCardW - 100.0f, fills[i]);
        sel.statsFIllerImages.emplace_back(&bar);
    }
    Object& video = ui::box(scene, c, "VideoUnlock", 0.5f, 0.0f, 0.0f, 110.0f, kCardW - 100.0f, 100.0f);
    std::vector<std::string> names;
    for (int i = 0; i < CarGunSelectionManager::kGuns && i < static_cast<int>(shop.carGuns.size()); ++i) {
        const auto& item = shop.carGuns[static_cast<size_t>(i)];
        sel.coinPrices.push_back(item.price);
        sel.damage.push_back(item.stats[0]);
        sel.range.push_back(item.stats[1]);
        names.push_back(item.name);
        Object& watch = ui::button(scene, video, "WatchVideo" + std::to_string(i), shop.text("watch"), 0.5f, 0.5f, 0.0f,
                                   0.0f, 360.0f, 90.0f, ui::kTeal, nullptr, "", {}, 40)
                            .object();
        auto& vb = watch.addComponent<SelectionVideoButton>();
        vb.target = Ref<Component>(&sel);
        vb.op = "CheckWeaponStatus";
        // The gun's index goes along with the operation, and the key below is that gun's own, so
        // each button is tied to one gun whatever the panel shows.
        vb.arg = i;
        vb.ownKey = progress::keys::CarGun.name(i);
        watch.getComponent<Button>()->bind(vb, "Watch");
        watch.setActive(false);
        sel.rewardedButtons.emplace_back(&watch);
    }
    for (int body = 0; body < 2; ++body) {
        Object* guns = nullptr;
        // carWithGuns sets `guns` during this call, so the next line has to come after it. The two
        // lists stay in step by body.
        sel.carsWithWeapons.emplace_back(&carWithGuns(scene, *stage.spinner, body, guns));
        sel.weaponParent.emplace_back(guns);
    }
    const Ref<CarGunSelectionManager> shown(&sel);
    nameplate(panel, *name, std::move(names)).shown = [shown] { return shown ? shown->temp : -1; };

    sel.previousButton = Ref<Object>(&arrow(scene, panel, "PreviousCarGun", "<", 0.0f, 760.0f, sel, "Previous"));
    sel.nextButton = Ref<Object>(&arrow(scene, panel, "NextCarGun", ">", 1.0f, -60.0f, sel, "Next"));
    const BuySelect bs = buySelect(scene, panel, shop, sel, "SelectGun", shop.text("select"));
    sel.buyButton = Ref<Object>(bs.buy);
    sel.buyButtonText = Ref<Text>(bs.price);
    sel.selectButton = Ref<Object>(bs.select);
    sel.NotEnoughCoins = Ref<Object>(&notEnoughPanel(scene, panel, shop, sel, false));
    return {&root, &panel};
}

}  // namespace

// Loads the catalogue once for all three builders, then joins the robot and car gun panels, which
// can only be done after both exist.
SelectionPanels buildSelectionPanels(Scene& scene, Object& canvas) {
    const ::frontend::ShopCatalog shop = ::frontend::loadShopCatalog();
    SelectionPanels out;
    out.robotSelection = &robotPanel(scene, canvas, shop);
    out.robotGunSelection = &robotGunPanel(scene, canvas, shop);
    const CarGunPanel carGuns = carGunPanel(scene, canvas, shop);
    out.carGunSelection = carGuns.root;
    // The robot panel opens over the car gun panel; its car gun button
    // steps aside to the panel beneath (opening it first when the robot
    // panel came alone).
    auto& cover = carGuns.root->addComponent<SelectionCover>();
    // The cover sits on the root: on Content it would be switched off along with what it hides,
    // and could not bring it back.
    cover.above = Ref<Object>(out.robotSelection);
    cover.content = Ref<Object>(carGuns.content);
    auto& aside = out.robotSelection->addComponent<PanelToggle>();
    aside.panel = Ref<Object>(out.robotSelection);
    auto& beneath = carGuns.root->addComponent<PanelToggle>();
    beneath.panel = Ref<Object>(carGuns.root);
    Button& toCarGuns = *ui::button(scene, *out.robotSelection, "RobotSelectionCarGuns", shop.text("carGunsLink"), 0.0f,
                                    0.0f, 60.0f, 40.0f, 400.0f, 100.0f, ui::kTeal, &aside, "Hide", {}, 44)
                             .object()
                             .getComponent<Button>();
    toCarGuns.bind(beneath, "Show");
    // Bound last, because Refresh goes by whether the robot panel shows: Hide has to come first,
    // or the look would stay away until the end of the frame.
    toCarGuns.bind(cover, "Refresh");
    return out;
}

}  // namespace content::frontend
