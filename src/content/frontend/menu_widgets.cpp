/*
 * Builds the menu screens' widgets from a few layers: `placed` makes an object with a fixed
 * rectangle, and cards, labels and buttons add their looks to it, while `shade` stretches over its
 * parent instead. `dialog` combines a shade, a card and a title. The scene creates the objects,
 * and callers get references to fill in further.
 */
#include "content/frontend/menu_widgets.h"

#include "content/stage.h"

using namespace platform;

namespace content::frontend {

Object& placed(Scene& scene, Object& parent, const std::string& name, float ax, float ay, float x, float y, float w,
               float h) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectLayout>().place(ax, ay, x, y, w, h);
    return o;
}

Object& shade(Scene& scene, Object& parent, const std::string& name, glm::vec4 colour) {
    Object& o = scene.createObject(name, &parent);
    o.addComponent<RectLayout>().stretch();
    o.addComponent<Image>().color = colour;
    return o;
}

Object& card(Scene& scene, Object& parent, const std::string& name, float ax, float ay, float x, float y, float w,
             float h, glm::vec4 colour) {
    Object& o = placed(scene, parent, name, ax, ay, x, y, w, h);
    auto& face = o.addComponent<Image>();
    face.color = colour;
    face.sprite = "Rounded";
    return o;
}

Text& label(Scene& scene, Object& parent, const std::string& name, const std::string& text, int size, float ax,
            float ay, float x, float y, float w, glm::vec4 colour, Text::Alignment alignment) {
    // The box height follows the text size, one and a half times it: size 64 gives 96 units.
    Object& o = placed(scene, parent, name, ax, ay, x, y, w, static_cast<float>(size) * 1.5f);
    auto& t = content::addLabel(o, text, size, alignment);
    t.color = colour;
    return t;
}

Button& button(Scene& scene, Object& parent, const std::string& name, const std::string& caption, float ax, float ay,
               float x, float y, float w, float h, glm::vec4 face, Component* target, const std::string& op, Value arg,
               int textSize) {
    Object& o = placed(scene, parent, name, ax, ay, x, y, w, h);
    auto& img = o.addComponent<Image>();
    img.color = face;
    img.sprite = "Rounded";
    auto& b = o.addComponent<Button>();
    // Without both a target and an operation the button is left unbound, and the caller can bind
    // it through the returned reference.
    if (target && !op.empty()) b.bind(*target, op, std::move(arg));
    Object& text = scene.createObject("Label", &o);
    text.addComponent<RectLayout>().stretch();
    auto& t = content::addLabel(text, caption, textSize);
    // `light` refers to the caption, not the face: slate sums to 0.8 and gets pale text, orange to
    // 1.67 and gets dark ink.
    const bool light = face.r + face.g + face.b < 1.2f;
    t.color = light ? kPaper : kInk;
    return b;
}

Object& dialog(Scene& scene, Object& canvas, const std::string& name, const std::string& title, float w, float h) {
    Object& root = shade(scene, canvas, name);
    root.addComponent<Dialog>();
    // Nearly opaque: a dialog may open over another one.
    Object& c = card(scene, root, "Card", 0.5f, 0.5f, 0.0f, 0.0f, w, h, kDialog);
    label(scene, c, "Title", title, 64, 0.5f, 1.0f, 0.0f, -40.0f, w - 80.0f, kOrange);
    // The shade is what gets hidden, yet the card is returned, so showing the dialog means
    // activating the card's parent.
    root.setActive(false);
    return c;
}

}  // namespace content::frontend
