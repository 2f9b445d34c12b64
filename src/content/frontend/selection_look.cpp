/*
 * Builds the pieces the selection screens are put together from. Each helper makes an object under
 * the parent it is given, adds the components, gives them their colours and hands back the part
 * its caller goes on working with: an object to add children to, or the Text or Image whose
 * content changes later. box does the placing for cards, text, buttons and bars, while screen
 * stretches over its parent and starts hidden. No state is kept here between calls.
 */
#include "content/frontend/selection_look.h"

#include "content/stage.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace content::frontend::look {

Object& box(Scene& scene, Object& parent, const std::string& name, float ax, float ay, float x, float y, float w,
            float h) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectLayout>().place(ax, ay, x, y, w, h);
    return o;
}

// The edge is the full w by h and the face lies inside it, 6 units smaller each way, so 3 units of
// rim show on every side: a 330 by 96 card has a 324 by 90 face. The edge is returned, so what a
// caller adds to it comes after the face.
Object& card(Scene& scene, Object& parent, const std::string& name, float ax, float ay, float x, float y, float w,
             float h) {
    Object& edge = box(scene, parent, name, ax, ay, x, y, w, h);
    auto& rim = edge.addComponent<Image>();
    rim.sprite = "Rounded";
    rim.color = kCardEdge;
    rim.raycastTarget = false;
    Object& face = scene.createObject("Face", &edge);
    auto& r = face.addComponent<RectLayout>();
    r.stretch();
    r.setSize(-6.0f, -6.0f);
    auto& img = face.addComponent<Image>();
    img.sprite = "Rounded";
    img.color = kCard;
    return edge;
}

Text& text(Scene& scene, Object& parent, const std::string& name, const std::string& s, int size, float ax, float ay,
           float x, float y, float w, float h, const glm::vec4& colour) {
    Object& o = box(scene, parent, name, ax, ay, x, y, w, h);
    Text& t = content::addLabel(o, s, size);
    t.color = colour;
    return t;
}

Object& button(Scene& scene, Object& parent, const std::string& name, const std::string& caption, float ax, float ay,
               float x, float y, float w, float h, const glm::vec4& face, Component* target, const char* op,
               Value arg, int textSize) {
    Object& o = box(scene, parent, name, ax, ay, x, y, w, h);
    auto& img = o.addComponent<Image>();
    img.sprite = "Rounded";
    img.color = face;
    auto& b = o.addComponent<Button>();
    // Without a target `op` and `arg` are dropped, and the caller can bind the button itself
    // later.
    if (target) b.bind(*target, op, std::move(arg));
    Object& label = scene.createObject("Label", &o);
    label.addComponent<RectLayout>().stretch();
    Text& t = content::addLabel(label, caption, textSize);
    // An exact match on kSlate picks light text; another face, however dark, gets dark ink.
    t.color = face == kSlate ? kPaper : kInk;
    return o;
}

Object& screen(Scene& scene, Object& parent, const std::string& name, const glm::vec4& shade) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectLayout>().stretch();
    // A fully clear shade adds no Image at all.
    if (shade.a > 0.0f) o.addComponent<Image>().color = shade;
    o.setActive(false);
    return o;
}

Image& statBar(Scene& scene, Object& parent, const std::string& name, const std::string& caption, float y,
               float width, const glm::vec4& fill) {
    Object& row = box(scene, parent, name, 0.5f, 1.0f, 0.0f, y, width, 78.0f);
    Text& label = text(scene, row, "Caption", caption, 34, 0.0f, 1.0f, 0.0f, 0.0f, width, 40.0f, kMuted);
    label.alignment = Text::Alignment::MiddleLeft;
    Object& bar = box(scene, row, "Bar", 0.0f, 0.0f, 0.0f, 0.0f, width, 26.0f);
    auto& img = bar.addComponent<Image>();
    img.sprite = "Rounded";
    img.color = fill;
    img.background = kBarTrack;
    // Empty until the caller sets a fill on the returned image.
    img.fillAmount = 0.0f;
    img.raycastTarget = false;
    return img;
}

Text& coinBox(Scene& scene, Object& parent) {
    Object& coins = card(scene, parent, "Coins", 1.0f, 1.0f, -40.0f, -36.0f, 330.0f, 96.0f);
    Object& coin = box(scene, coins, "CoinIcon", 0.0f, 0.5f, 22.0f, 0.0f, 60.0f, 60.0f);
    auto& icon = coin.addComponent<Image>();
    icon.sprite = "Circle";
    icon.color = kGold;
    icon.raycastTarget = false;
    Text& figure = text(scene, coins, "Balance", "0", 48, 1.0f, 0.5f, -24.0f, 0.0f, 220.0f, 70.0f, kGold);
    figure.alignment = Text::Alignment::MiddleRight;
    return figure;
}

Object& loadingPanel(Scene& scene, Object& parent, const std::string& caption, Image** filler) {
    Object& panel = screen(scene, parent, "LoadingDailog", {0.02f, 0.03f, 0.06f, 0.96f});
    panel.addComponent<Dialog>();
    text(scene, panel, "Title", caption, 84, 0.5f, 0.5f, 0.0f, 90.0f, 1200.0f, 120.0f, kOrange);
    Object& bar = box(scene, panel, "LoadingFiller", 0.5f, 0.5f, 0.0f, -40.0f, 900.0f, 34.0f);
    auto& img = bar.addComponent<Image>();
    img.sprite = "Rounded";
    img.color = kTeal;
    img.background = kBarTrack;
    img.fillAmount = 0.0f;
    // A caller with no use for the bar may pass null; the bar is still built.
    if (filler) *filler = &img;
    return panel;
}

}  // namespace content::frontend::look
