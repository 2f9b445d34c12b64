// The level selection scene: the mode's title, the coin balance, the back
// button, pages of eight big numbered level buttons (two rows of four) with
// their locks, the page arrows and the page count; the multiplayer tracks on
// a canvas of their own; the loading panel over everything.
#include <algorithm>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "content/ui_kit.h"
#include "content/frontend/selection_nameplate.h"
#include "content/gameplay/city.h"
#include "content/stage.h"
#include "frontend/shop_common.h"
#include "frontend/level_selection.h"
#include "level/level_data.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/ui/ui.h"
#include "progress/game_modes.h"

using namespace platform;
namespace ui = content::ui;

namespace {

// Button centres sit 250 + 60 = 310 units apart, so a row of four spans 4 * 250 + 3 * 60 = 1180
// and fits the 1400 wide page box.
constexpr float kLevelButton = 250.0f;
constexpr float kLevelGap = 60.0f;
constexpr glm::vec4 kBackdrop{0.04f, 0.06f, 0.1f, 1.0f};
constexpr glm::vec4 kLockShade{0.12f, 0.14f, 0.2f, 1.0f};

// How many levels each mode offers, from the level data; the built-in counts
// of the game's own file when it cannot be read (the gameplay scene then
// refuses to start with its own line).
struct LevelCounts {
    int career = 40, truck = 8, point = 24, multiplayer = 4;
};
// A set that loads replaces all four counts, even with zero for an empty list, so callers have to
// bring the result into range themselves. If nothing loads, the defaults of the struct stand.
LevelCounts levelCounts() {
    LevelCounts c;
    if (const auto set = loadLevelSet(cityLevelBounds())) {
        c.career = static_cast<int>(set->career.size());
        c.truck = static_cast<int>(set->truck.size());
        c.point = static_cast<int>(set->point.size());
        c.multiplayer = static_cast<int>(set->multiplayer.size());
    }
    return c;
}

// Career shares its mode number with three variants told apart by flags. They are tested in order,
// so with several set the first wins: zombie, then titan, then open world. A mode number outside
// the listed cases gets the general title.
std::string modeTitle(const ::frontend::ShopCatalog& shop, int mode) {
    switch (mode) {
        case progress::kCareer:
            if (progress::zombieMode()) return shop.text("titleZombie");
            if (progress::titanMode()) return shop.text("titleTitan");
            if (progress::openWorldMode()) return shop.text("titleOpenWorld");
            return shop.text("titleCareer");
        case progress::kMultiplayer: return shop.text("titleMultiplayer");
        case progress::kTruck: return shop.text("titleTruck");
        case progress::kPoint: return shop.text("titlePoint");
        default: return shop.text("titleLevels");
    }
}

// The highlight of the level last chosen: a gentle pulse.
std::shared_ptr<const AnimatorController> pulse() {
    // The scale goes from 1 up to 1.08 at 0.6 s and is back at 1 at 1.2 s, the length of the
    // looping state, so each round joins the next without a jump.
    AnimatorController c;
    c.addLayer("Base").addState("Pulse", 1.2f, true).track(
        {"", AnimProperty::Scale, {{0.0f, glm::vec3(1.0f)}, {0.6f, glm::vec3(1.08f)}, {1.2f, glm::vec3(1.0f)}}});
    return std::make_shared<const AnimatorController>(std::move(c));
}

// A level button: child 0 its number, child 1 its lock; locked until the
// level selection opens it.
Object& levelButton(Scene& scene, Object& parent, int onPage, int level, float x, float y, LevelSelection& target,
                    const std::shared_ptr<const AnimatorController>& highlight) {
    Object& b =
        ui::card(scene, parent, "Level" + std::to_string(onPage), 0.5f, 0.5f, x, y, kLevelButton, kLevelButton, ui::kOrange);
    auto& button = b.addComponent<Button>();
    // The operation is given the place on the page, not the level number: level 11 is the third
    // button of the second page and sends 3.
    button.bind(target, "SelectLevel", Value(onPage));
    button.interactable = false;
    button.disabledColor = {0.45f, 0.47f, 0.55f, 1.0f};
    // The number must be created before the lock: the multiplayer tracks below reach the lock as
    // child 1, and another child put in ahead of it would be hidden in its stead.
    Object& number = scene.createObject("Number", &b);
    number.addComponent<RectLayout>().stretch();
    content::addLabel(number, std::to_string(onPage), 110).color = ui::kInk;
    Object& lock = scene.createObject("Lock", &b);
    lock.addComponent<RectLayout>().stretch();
    auto& shade = lock.addComponent<Image>();
    shade.sprite = "Rounded";
    // The shade is opaque and stretched over the whole button, which hides the plain number
    // beneath. That is why the lock carries a greyed number of its own.
    shade.color = kLockShade;
    shade.raycastTarget = false;
    // A locked level keeps its number, greyed, with the padlock in the corner.
    Object& greyed = scene.createObject("Number", &lock);
    greyed.addComponent<RectLayout>().stretch();
    content::addLabel(greyed, std::to_string(level), 110).color = {0.42f, 0.46f, 0.54f, 1.0f};
    Object& glyph = ui::box(scene, lock, "Padlock", 1.0f, 0.0f, -16.0f, 16.0f, 64.0f, 78.0f);
    // The dark mark inside the gold one leaves a rim of (44 - 24) / 2 = 10 units. The body is
    // created after both.
    Object& shackle = ui::mark(scene, glyph, "Shackle", 0.5f, 1.0f, 0.0f, 0.0f, 44.0f, 44.0f, ui::kGold).object();
    ui::mark(scene, shackle, "Hole", 0.5f, 0.5f, 0.0f, 0.0f, 24.0f, 24.0f, {0.3f, 0.3f, 0.35f, 1.0f});
    ui::mark(scene, glyph, "Body", 0.5f, 0.0f, 0.0f, 0.0f, 64.0f, 50.0f, ui::kGold, "Rounded");
    auto& anim = b.addComponent<Animator>();
    anim.setController(highlight);
    // The controller is shared by all the buttons, but each has its own animator, off at first, so
    // a button pulses only once its animator is enabled.
    anim.setEnabled(false);
    return b;
}

// None of the three images is a raycast target, so the decoration takes no presses.
Object& backdrop(Scene& scene, Object& canvas) {
    Object& back = scene.createObject("Backdrop", &canvas);
    back.addComponent<RectLayout>().stretch();
    auto& img = back.addComponent<Image>();
    img.color = kBackdrop;
    img.raycastTarget = false;
    Object& band = scene.createObject("Band", &back);
    auto& bandRect = band.addComponent<RectLayout>();
    // Anchored from the left edge to the right at half height, so the width follows the parent and
    // the 0 in the size adds nothing to it. Only the height, 760, is fixed.
    bandRect.setAnchors(0.0f, 0.5f, 1.0f, 0.5f);
    bandRect.setPosition(0.0f, -20.0f);
    bandRect.setSize(0.0f, 760.0f);
    auto& b = band.addComponent<Image>();
    b.color = {0.07f, 0.1f, 0.16f, 1.0f};
    b.raycastTarget = false;
    Object& stripe = scene.createObject("Stripe", &back);
    auto& stripeRect = stripe.addComponent<RectLayout>();
    // Same stretch across the width, but hung from the top edge, 170 units down.
    stripeRect.setAnchors(0.0f, 1.0f, 1.0f, 1.0f);
    stripeRect.setPosition(0.0f, -170.0f);
    stripeRect.setSize(0.0f, 6.0f);
    auto& s = stripe.addComponent<Image>();
    s.color = ui::kOrange;
    s.raycastTarget = false;
    return back;
}

// A level canvas with its header; hidden until the opener picks it.
Object& levelCanvas(Scene& scene, const std::string& name, const std::string& title, const std::string& hint,
                    const ::frontend::ShopCatalog& shop, LevelSelection& sel, Text** coins) {
    Object& c = scene.createObject(name);
    c.addComponent<Canvas>();
    // The backdrop is created first, ahead of the header and the level buttons that go over it.
    backdrop(scene, c);
    ui::button(scene, c, "LevelSelectionBack", "< " + shop.text("back"), 0.0f, 1.0f, 40.0f, -36.0f, 260.0f, 96.0f,
               ui::kSlate, &sel, "BackToMenu")
        .object()
        .addComponent<BackControl>();
    ui::label(scene, c, "Title", title, 76, 0.5f, 1.0f, 0.0f, -22.0f, 1100.0f, 88.0f, ui::kOrange);
    ui::label(scene, c, "Hint", hint, 36, 0.5f, 1.0f, 0.0f, -112.0f, 1100.0f, 50.0f, ui::kMuted);
    Text& figure = ui::coinBox(scene, c);
    // Hands the coin text back to the caller, who decides which canvas's text the level selection
    // keeps; a null `coins` skips this.
    if (coins) *coins = &figure;
    c.setActive(false);
    return c;
}

// The level selection component has to exist before the canvases, since their buttons bind to it
// as they are made. Its lists of pages and buttons are filled in afterwards, from the objects just
// built.
void buildLevelSelection(Scene& scene) {
    content::Stage stage;
    content::buildStage(scene, stage);
    const ::frontend::ShopCatalog shop = ::frontend::loadShopCatalog();
    const LevelCounts counts = levelCounts();
    const int mode = progress::storedMode();

    Object& manager = scene.createObject("LevelSelection");
    manager.addComponent<AudioSource>().clip = "click";
    auto& sel = manager.addComponent<LevelSelection>();
    sel.defaultImage = "Rounded";
    auto& opener = manager.addComponent<level_selection_opener>();
    const auto highlight = pulse();

    // Career, truck and point levels: pages of eight.
    const int levels =
        std::max(1, mode == progress::kTruck ? counts.truck : mode == progress::kPoint ? counts.point : counts.career);
    // Rounds up so that a partly filled page still counts: 24 levels give (24 + 7) / 8 = 3 pages,
    // 25 give 4. The floor of one level above keeps at least one page, even for an empty list.
    const int pages = (levels + LevelSelection::kButtonsPerPage - 1) / LevelSelection::kButtonsPerPage;
    Text* coins = nullptr;
    Object& main = levelCanvas(scene, "LevelCanvas", modeTitle(shop, mode), shop.text("levelHint"), shop, sel, &coins);
    sel.coinstext = Ref<Text>(coins);
    // One flat list over all the pages in level order: index 0 is level 1, index 8 is the first
    // button of the second page.
    std::vector<Ref<Object>> pageButtons;
    for (int p = 0; p < pages; ++p) {
        Object& page = ui::box(scene, main, "Page" + std::to_string(p), 0.5f, 0.5f, 0.0f, -40.0f, 1400.0f, 700.0f);
        for (int n = 1; n <= LevelSelection::kButtonsPerPage; ++n) {
            // Ends the last page early: with 10 levels the second page stops after two buttons.
            if (p * LevelSelection::kButtonsPerPage + n > levels) break;
            const int col = (n - 1) % 4;
            const int row = (n - 1) / 4;
            // Centres four columns on the page. Button 6 has column 1 and row 1, so x = (1 - 1.5)
            // * 310 = -155 and y = -160. The rows are 150 + 160 = 310 apart, the same step as the
            // columns.
            const float x = (static_cast<float>(col) - 1.5f) * (kLevelButton + kLevelGap);
            const float y = row == 0 ? 150.0f : -160.0f;
            pageButtons.emplace_back(&levelButton(scene, page, n, p * LevelSelection::kButtonsPerPage + n, x, y, sel, highlight));
        }
        // Only the first page starts shown. Hidden pages go into the list as well, in page order.
        page.setActive(p == 0);
        sel.halfs.emplace_back(&page);
    }
    // A single page gets no arrows, as there is nothing to turn to.
    if (pages > 1) {
        ui::button(scene, main, "PreviousPage", "<", 0.0f, 0.5f, 60.0f, -40.0f, 140.0f, 220.0f, ui::kSlate, &sel,
                   "previous_half", {}, 80)
            .object();
        ui::button(scene, main, "NextPage", ">", 1.0f, 0.5f, -60.0f, -40.0f, 140.0f, 220.0f, ui::kSlate, &sel,
                   "next_half", {}, 80)
            .object();
    }
    // Starts empty; the nameplate below holds this text together with one ready caption per page,
    // such as "1 / 5" after the word for page.
    Text& pageText = ui::label(scene, main, "PageNumber", "", 40, 0.5f, 0.0f, 0.0f, 150.0f, 600.0f, 60.0f, ui::kMuted);
    auto& plate = main.addComponent<SelectionNameplate>();
    plate.label = Ref<Text>(&pageText);
    for (int p = 0; p < pages; ++p) {
        plate.names.push_back(shop.text("page") + " " + std::to_string(p + 1) + " / " + std::to_string(pages));
    }
    const Ref<LevelSelection> shown(&sel);
    // Captures a Ref by value, not the local reference, because the function outlives this
    // builder. If the component is gone it answers -1, which is no index into the names.
    plate.shown = [shown] { return shown ? shown->current_half_acivated : -1; };

    // Multiplayer tracks: one row on a canvas of their own, numbered without a page.
    Text* multiCoins = nullptr;
    // Built in each mode, not only in multiplayer, so the opener below has both canvases to choose
    // from.
    Object& multi = levelCanvas(scene, "MultiplayerCanvas", modeTitle(shop, progress::kMultiplayer),
                                shop.text("trackHint"), shop, sel, &multiCoins);
    std::vector<Ref<Object>> trackButtons;
    // All tracks share one row, so the count is held between one and a single page's worth; tracks
    // beyond that get no button.
    const int tracks = std::clamp(counts.multiplayer, 1, LevelSelection::kButtonsPerPage);
    Object& row = ui::box(scene, multi, "Tracks", 0.5f, 0.5f, 0.0f, -40.0f, 1400.0f, 400.0f);
    for (int n = 1; n <= tracks; ++n) {
        // Centres the row for whatever count there is: four tracks stand at -465, -155, 155 and
        // 465, three at -310, 0 and 310.
        const float x = (static_cast<float>(n - 1) - 0.5f * static_cast<float>(tracks - 1)) * (kLevelButton + kLevelGap);
        Object& track = levelButton(scene, row, n, n, x, 0.0f, sel, highlight);
        // Races unlock nothing, so every track is open from the start.
        track.getComponent<Button>()->interactable = true;
        // Opening a track takes both steps: the line above lets it be pressed, this one removes
        // the lock drawn over its number.
        track.child(1)->setActive(false);
        trackButtons.emplace_back(&track);
    }
    // The component works on one set of buttons and one coin text, so it gets those of the canvas
    // that belongs to the stored mode. The coin text was set to the main canvas's above and is
    // replaced only here.
    if (mode == progress::kMultiplayer) {
        sel.LevelButtons = trackButtons;
        sel.coinstext = Ref<Text>(multiCoins);
    } else {
        sel.LevelButtons = pageButtons;
    }
    // The order matters to anything that indexes this list: the paged canvas is 0, the multiplayer
    // one is 1.
    opener.canvas = {Ref<Object>(&main), Ref<Object>(&multi)};

    // The loading panel lies over both canvases.
    Object& loadingCanvas = scene.createObject("LoadingCanvas");
    loadingCanvas.addComponent<Canvas>().sortingOrder = 10;
    sel.LoadingDailog = Ref<Object>(
        ui::loadingCard(scene, loadingCanvas, "LoadingDailog", shop.text("loading"), shop.text("loadingHint"), false)
            .root);
}

}  // namespace

MECHDRIVE_SCENE("LevelSelection", 2) { buildLevelSelection(scene); }
