/*
 * Builds the game's widgets in layers: box and cover make an object with its RectLayout, and the
 * other builders put images, texts and controls on top of those two. Control passes downwards, as
 * when dialog calls shade, card and label, and each of these calls box or cover. No state is kept
 * between calls; a builder returns the object or component its caller is most likely to change
 * next. Child names such as "Label" are part of the contract, since captionOf finds a caption by
 * that name.
 */
#include "content/ui_kit.h"

#include "content/stage.h"

using namespace platform;

namespace content::ui {

// Adds up red, green and blue and ignores alpha. kSlate gives 0.2 + 0.25 + 0.35 = 0.8, below 1.2,
// so it gets paper; kOrange gives 1.67 and gets ink. A sum of exactly 1.2 gets ink.
glm::vec4 inkOn(const glm::vec4& face) { return face.r + face.g + face.b < 1.2f ? kPaper : kInk; }

Object& canvas(Scene& scene, const std::string& name, int sortingOrder, bool keyNavigation) {
    Object& o = scene.createObject(name);
    auto& c = o.addComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    c.keyNavigation = keyNavigation;
    return o;
}

Object& box(Scene& scene, Object& parent, const std::string& name, float ax, float ay, float x, float y, float w,
            float h) {
    Object& o = scene.createObject(name, &parent);
    // The layout is set before the object is returned, because callers build on it: toggle needs
    // the fixed height for its label.
    o.addComponent<RectLayout>().place(ax, ay, x, y, w, h);
    return o;
}

Object& cover(Scene& scene, Object& parent, const std::string& name) {
    Object& o = scene.createObject(name, &parent);
    // A stretched layout takes its size from the parent, so callers give no numbers; card later
    // shrinks one through setSize.
    o.addComponent<RectLayout>().stretch();
    return o;
}

Object& shade(Scene& scene, Object& parent, const std::string& name, const glm::vec4& colour, bool catchPresses) {
    Object& o = cover(scene, parent, name);
    auto& img = o.addComponent<Image>();
    img.color = colour;
    img.raycastTarget = catchPresses;
    return o;
}

Object& panel(Scene& scene, Object& parent, const std::string& name, const glm::vec4& shadeColour) {
    // Alpha alone decides whether the page has an Image. With a clear colour there is none, so the
    // page itself has nothing to draw and no raycast target.
    Object& o = shadeColour.a > 0.0f ? shade(scene, parent, name, shadeColour) : cover(scene, parent, name);
    // Callers go on adding children to the hidden page, as loadingCard does; they appear once the
    // page is set active.
    o.setActive(false);
    return o;
}

Object& card(Scene& scene, Object& parent, const std::string& name, float ax, float ay, float x, float y, float w,
             float h, const glm::vec4& face, const glm::vec4& edge) {
    Object& o = box(scene, parent, name, ax, ay, x, y, w, h);
    auto& img = o.addComponent<Image>();
    img.sprite = "Rounded";
    // Without an edge a single Image on the card itself is the face. With one, that Image becomes
    // the rim and the face moves to a child, so code that recolours a rimmed card's face must go
    // to "Face".
    if (edge.a <= 0.0f) {
        img.color = face;
        return o;
    }
    // The rim lets the presses through to the face, which takes them.
    img.color = edge;
    img.raycastTarget = false;
    Object& inner = cover(scene, o, "Face");
    // On a stretched layout the size is a difference from the parent's. With a rim of 3 this is -6
    // on each axis: a 330 × 96 card gets a 324 × 90 face, with 3 units of rim showing on every
    // side.
    inner.getComponent<RectLayout>()->setSize(-2.0f * kRimWidth, -2.0f * kRimWidth);
    auto& faceImage = inner.addComponent<Image>();
    faceImage.sprite = "Rounded";
    faceImage.color = face;
    return o;
}

Text& label(Scene& scene, Object& parent, const std::string& name, const std::string& text, int size, float ax,
            float ay, float x, float y, float w, float h, const glm::vec4& colour, Text::Alignment alignment,
            const glm::vec4& outline) {
    Object& o = box(scene, parent, name, ax, ay, x, y, w, h);
    Text& t = content::addLabel(o, text, size, alignment);
    t.color = colour;
    t.outline = outline;
    return t;
}

Button& button(Scene& scene, Object& parent, const std::string& name, const std::string& caption, float ax, float ay,
               float x, float y, float w, float h, const glm::vec4& face, Component* target, const std::string& op,
               Value arg, int textSize, std::optional<glm::vec4> ink, const glm::vec4& outline) {
    Object& o = box(scene, parent, name, ax, ay, x, y, w, h);
    auto& img = o.addComponent<Image>();
    img.sprite = "Rounded";
    img.color = face;
    auto& b = o.addComponent<Button>();
    // Binding needs both a target and an operation name. Otherwise the button is left unbound and
    // the caller can bind the returned reference.
    if (target && !op.empty()) b.bind(*target, op, std::move(arg));
    // The caption covers the whole button, so its centred text follows the button's size. Renaming
    // this child would break captionOf.
    Text& t = content::addLabel(cover(scene, o, "Label"), caption, textSize);
    // An ink given by the caller wins over the one worked out from the face.
    t.color = ink.value_or(inkOn(face));
    t.outline = outline;
    return b;
}

// Looks for the child "Label" and then for its Text. If either is missing it logs a warning and
// builds an empty caption, so the caller can write to the result without a check.
Text& captionOf(Button& button) {
    Object* label = button.object().findChild("Label");
    Text* text = label ? label->getComponent<Text>() : nullptr;
    if (!text) {
        // Only a button built elsewhere lacks one; give it one rather than fail.
        Log::warning("UI kit: button \"" + button.object().name() + "\" has no caption; adding one");
        text = &content::addLabel(cover(button.object().scene(), button.object(), "Label"), "", kButtonText);
    }
    return *text;
}

Toggle& toggle(Scene& scene, Object& parent, const std::string& name, const std::string& caption, int textSize,
               float ax, float ay, float x, float y, float w, float h, bool on) {
    Object& o = box(scene, parent, name, ax, ay, x, y, w, h);
    auto& t = o.addComponent<Toggle>();
    t.isOn = on;
    // Comes after box has given the toggle its fixed height, which addToggleLabel needs to place
    // the text beside the check box.
    content::addToggleLabel(t, caption, textSize);
    return t;
}

Slider& slider(Scene& scene, Object& parent, const std::string& name, float ax, float ay, float x, float y, float w,
               float h, float min, float max, float value, bool interactable) {
    // The range and the value are stored as given. No check is made here that min is below max or
    // that value lies between them; that is up to the caller.
    auto& s = box(scene, parent, name, ax, ay, x, y, w, h).addComponent<Slider>();
    s.minValue = min;
    s.maxValue = max;
    s.value = value;
    s.interactable = interactable;
    return s;
}

Image& bar(Scene& scene, Object& parent, const std::string& name, float ax, float ay, float x, float y, float w,
           float h, const glm::vec4& fill, const glm::vec4& track, float amount) {
    auto& img = box(scene, parent, name, ax, ay, x, y, w, h).addComponent<Image>();
    img.sprite = "Rounded";
    img.color = fill;
    // One Image draws both parts: its colour is the filled share and its background the track, so
    // progress is shown by changing fillAmount alone. The default amount of 0 starts the bar
    // empty.
    img.background = track;
    img.fillAmount = amount;
    img.raycastTarget = false;
    return img;
}

Image& mark(Scene& scene, Object& parent, const std::string& name, float ax, float ay, float x, float y, float w,
            float h, const glm::vec4& colour, const char* sprite) {
    auto& img = box(scene, parent, name, ax, ay, x, y, w, h).addComponent<Image>();
    img.sprite = sprite;
    img.color = colour;
    img.raycastTarget = false;
    return img;
}

Object& dialog(Scene& scene, Object& parent, const std::string& name, const std::string& title, float w, float h,
               const glm::vec4& titleColour, int titleSize, const glm::vec4& face, const glm::vec4& edge) {
    // The shade is the root and the card its child. The card is what callers get, to add content
    // to, but showing or hiding the dialog means setting the card's parent active, not the card.
    Object& root = shade(scene, parent, name);
    root.addComponent<Dialog>();
    // Nearly opaque by default: a dialog may open over another one.
    Object& c = card(scene, root, "Card", 0.5f, 0.5f, 0.0f, 0.0f, w, h, face, edge);
    // The title box is 1.5 text sizes tall, 96 for the default 64. That stays under the 2.4 sizes
    // at which a label wraps, so a title keeps to one line.
    label(scene, c, "Title", title, titleSize, 0.5f, 1.0f, 0.0f, -36.0f, w - 80.0f,
          static_cast<float>(titleSize) * 1.5f, titleColour);
    root.setActive(false);
    return c;
}

LoadingCard loadingCard(Scene& scene, Object& parent, const std::string& name, const std::string& title,
                        const std::string& hint, bool withBar, const glm::vec4& shadeColour) {
    LoadingCard out;
    Object& root = panel(scene, parent, name, shadeColour);
    root.addComponent<Dialog>();
    // The caller gets the root here, unlike with dialog, so it can show the whole card directly.
    out.root = &root;
    label(scene, root, "Title", title, 84, 0.5f, 0.5f, 0.0f, 90.0f, 1200.0f, 120.0f, kOrange);
    // The bar is centred 40 below the middle and is 34 tall, so it ends at -57. The hint then
    // moves down to -110, where its 60 tall box starts at -80; without a bar the hint takes the
    // bar's place at -40.
    if (withBar) out.bar = &bar(scene, root, "LoadingFiller", 0.5f, 0.5f, 0.0f, -40.0f, 900.0f, 34.0f, kTeal);
    if (!hint.empty())
        label(scene, root, "Hint", hint, 40, 0.5f, 0.5f, 0.0f, withBar ? -110.0f : -40.0f, 1400.0f, 60.0f, kMuted);
    return out;
}

Object& notice(Scene& scene, Object& parent, const std::string& name, const std::string& text, int size, float ax,
               float ay, float x, float y, float w, float h, const glm::vec4& ink, const glm::vec4& face,
               const glm::vec4& outline) {
    Object& o = face.a > 0.0f ? card(scene, parent, name, ax, ay, x, y, w, h, face)
                              : box(scene, parent, name, ax, ay, x, y, w, h);
    // The text sits on "Line" with or without a face, so code that looks for the child need not
    // know which kind it has.
    Text& t = content::addLabel(cover(scene, o, "Line"), text, size);
    t.color = ink;
    t.outline = outline;
    // Nothing here times the message; whoever shows it must also hide it.
    o.setActive(false);
    return o;
}

Text& coinBox(Scene& scene, Object& parent) {
    Object& coins = card(scene, parent, "Coins", 1.0f, 1.0f, -40.0f, -36.0f, 330.0f, 96.0f, kCard, kRim);
    mark(scene, coins, "CoinIcon", 0.0f, 0.5f, 22.0f, 0.0f, 60.0f, 60.0f, kGold);
    // The "0" stands until the caller writes a balance into the returned Text. Offsets and widths
    // across the card add up to 22 + 60 + 220 + 24 = 326 of its 330, so there is little room to
    // widen the icon or the figure.
    return label(scene, coins, "Balance", "0", 48, 1.0f, 0.5f, -24.0f, 0.0f, 220.0f, 70.0f, kGold,
                 Text::Alignment::MiddleRight);
}

}  // namespace content::ui
