// "Showcase": every primitive, model, material feature and widget kind in one
// scene, so the renderer and the UI can be judged by eye
// (mechdrive --scene Showcase --screenshot out.png).
#include "content/stage.h"
#include <glm/vec4.hpp>

#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "platform/render/components.h"
#include "platform/render/models.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// Returns the renderer so that callers can go on to texture the material or, through it, scale the
// object.
MeshRenderer& primitive(Scene& scene, const char* name, PrimitiveShape shape, glm::vec3 at, glm::vec4 color) {
    Object& o = scene.createObject(name);
    o.transform().setPosition(at);
    return content::addMesh(o, shape, color);
}

// The rectangle is added before the requested component, which therefore joins an object that
// already has its layout. Code that reads the layout, such as addToggleLabel, depends on that.
template <class T>
T& widget(Object& parent, const char* name, float ax, float ay, float x, float y, float w, float h) {
    Object& o = parent.scene().createObject(name, &parent);
    o.addComponent<RectLayout>().place(ax, ay, x, y, w, h);
    return o.addComponent<T>();
}

// The text goes on a child, apart from the parent's own components. No RectLayout is added here; a
// caller that needs an inset adds one to the returned text's object, as the quality box does.
Text& caption(Object& parent, const std::string& text, int size, Text::Alignment align = Text::Alignment::MiddleCenter) {
    return content::addLabel(parent.scene().createObject("Label", &parent), text, size, align);
}

}  // namespace

MECHDRIVE_SCENE("Showcase", 900) {
    // Designated initializers must follow the order in which Stage declares its members, so a new
    // one has to go in at its declared place.
    content::buildStage(scene, {.cameraPosition = {0.0f, 5.0f, -12.0f},
                                .cameraTarget = {0.0f, 1.0f, 2.0f},
                                .fieldOfView = 55.0f,
                                .sunAngles = {45.0f, -40.0f, 0.0f},
                                .sky = "Sunset"});

    auto& ground = primitive(scene, "Ground", PrimitiveShape::Plane, {0, 0, 4}, {0.5f, 0.5f, 0.55f, 1});
    ground.transform().setLocalScale({4, 1, 4});
    ground.material.mainTexture = "Checker";
    ground.material.mainTextureScale = {6, 6};

    // The front row stands 2 apart from x = -6 to x = 4. Each height is half the shape's own, to
    // rest it on the ground: the sphere scaled to 1.2 sits at 0.6, the pane 1.5 tall at 0.75. A
    // change of scale needs a matching change of height.
    primitive(scene, "Box", PrimitiveShape::Box, {-6, 0.5f, 0}, {0.9f, 0.3f, 0.25f, 1}).material.mainTexture = "Bricks";
    primitive(scene, "Sphere", PrimitiveShape::Sphere, {-4, 0.5f, 0}, {0.25f, 0.6f, 0.95f, 1});
    primitive(scene, "Cylinder", PrimitiveShape::Cylinder, {-2, 1.0f, 0}, {0.95f, 0.8f, 0.25f, 1}).material.mainTexture = "Stripes";
    primitive(scene, "Capsule", PrimitiveShape::Capsule, {0, 1.0f, 0}, {0.6f, 0.4f, 0.85f, 1});
    // The base colour is a dark grey, so the green seen here comes from the emission.
    auto& glow = primitive(scene, "Glow", PrimitiveShape::Sphere, {2, 0.6f, 0}, {0.2f, 0.2f, 0.2f, 1});
    glow.transform().setLocalScale(glm::vec3(1.2f));
    glow.material.emissionColor = {0.2f, 1.0f, 0.6f};
    glow.material.enableKeyword("_EMISSION");
    // The one primitive here with an alpha below 1, which makes it the sample for transparency.
    auto& glass = primitive(scene, "Glass", PrimitiveShape::Box, {4, 0.75f, 0}, {0.6f, 0.9f, 1.0f, 0.45f});
    glass.transform().setLocalScale({1.2f, 1.5f, 1.2f});
    glass.material.mainTexture = "Windows";

    const struct {
        Model model;
        glm::vec3 at;
        glm::vec4 color;
    } models[] = {{Model::Robot, {-5, 0, 5}, {0.8f, 0.8f, 0.85f, 1}},
                  {Model::Car, {-1.5f, 0, 5}, {0.9f, 0.2f, 0.2f, 1}},
                  {Model::Tank, {2, 0, 5}, {0.4f, 0.5f, 0.3f, 1}},
                  {Model::Helicopter, {5.5f, 0.5f, 5}, {0.3f, 0.4f, 0.7f, 1}}};
    // Position and turn are applied after spawning, as spawnModel takes only the scene, model and
    // colour. The yaw of 200 is 20 degrees past a half turn, so the models stand at an angle to
    // the camera.
    for (const auto& m : models) {
        Object& o = spawnModel(scene, m.model, m.color);
        o.transform().setPosition(m.at);
        o.transform().setEulerAngles({0, 200, 0});
    }

    Object& sparks = scene.createObject("Sparks");
    // Just above the glowing sphere, whose top is at 1.2.
    sparks.transform().setPosition({2, 1.4f, 0});
    auto& ps = sparks.addComponent<ParticleSystem>();
    ps.emissionRate = 60.0f;
    ps.gravity = 4.0f;
    ps.startSpeed = 4.0f;
    ps.startSize = 0.25f;
    scene.createObject("Music").addComponent<AudioSource>().clip = "music";

    Object& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    auto& title = widget<Text>(canvas, "Title", 0, 1, 40, -30, 900, 70);
    title.text = "Showcase: primitives, models, widgets";
    title.fontSize = 46;
    title.alignment = Text::Alignment::UpperLeft;

    auto& play = widget<Button>(canvas, "PlayButton", 0, 1, 40, -130, 320, 100);
    play.object().addComponent<Image>().color = {0.22f, 0.55f, 0.9f, 1};
    caption(play.object(), "Play", 40);
    auto& locked = widget<Button>(canvas, "LockedButton", 0, 1, 40, -250, 320, 100);
    // Has the same image colour as Play, so a difference in tint between the two comes from
    // `interactable`.
    locked.interactable = false;
    locked.object().addComponent<Image>().color = {0.22f, 0.55f, 0.9f, 1};
    caption(locked.object(), "Locked", 40);

    auto& slider = widget<Slider>(canvas, "Volume", 0, 1, 40, -390, 420, 50);
    slider.value = 0.65f;
    // A settings column: boxes on one left edge, labels on another.
    auto& music = widget<Toggle>(canvas, "Music", 0, 1, 40, -455, 420, 50);
    music.isOn = true;
    // Reads the height of 50 that widget() set: the label starts 65 in, past a box of 50 and a gap
    // of 15. Both toggles have the same height and x, so their labels line up.
    content::addToggleLabel(music, "Music", 34);
    auto& vibration = widget<Toggle>(canvas, "Vibration", 0, 1, 40, -515, 420, 50);
    content::addToggleLabel(vibration, "Vibration", 34);
    auto& field = widget<InputField>(canvas, "Name", 0, 1, 40, -580, 420, 70);
    // Ten characters, within the limit of 16 set next.
    field.text = "Robo Pilot";
    field.characterLimit = 16;
    auto& quality = widget<Dropdown>(canvas, "Quality", 0, 1, 40, -665, 420, 60);
    quality.options = {"Low", "Medium", "High"};
    quality.value = 1;
    auto& shown = caption(quality.object(), "", 32, Text::Alignment::MiddleLeft);
    shown.color = {0.1f, 0.1f, 0.12f, 1};
    // Clear of the box's rounded edge on the left and its arrow on the right.
    auto& inset = shown.object().addComponent<RectLayout>();
    inset.stretch();
    // Makes the text 80 narrower than the box, 340 out of 420. About a centred pivot that leaves
    // 40 on either side, and the shift of 20 to the left turns it into 20 on the left and 60 on
    // the right.
    inset.setSize(-80, 0);
    inset.setPosition(-20, 0);
    // Hands the label to the dropdown; until then it is only a child that happens to lie over it.
    quality.captionText = Ref<Text>(&shown);

    auto& health = widget<Image>(canvas, "Health", 1, 1, -40, -40, 460, 40);
    health.color = {0.9f, 0.25f, 0.25f, 1};
    // Filled to 0.7, so the remaining 0.3 shows the dark background set below.
    health.fillAmount = 0.7f;
    health.background = {0.08f, 0.08f, 0.1f, 0.75f};
    auto& cooldown = widget<Image>(canvas, "Cooldown", 1, 1, -40, -110, 140, 140);
    cooldown.sprite = "Circle";
    cooldown.fillMethod = Image::FillMethod::Radial;
    cooldown.fillAmount = 0.6f;
    cooldown.color = {1.0f, 0.85f, 0.3f, 0.9f};
    auto& coins = widget<Text>(canvas, "Coins", 1, 1, -220, -130, 260, 80);
    coins.text = "1500";
    coins.fontSize = 56;
    coins.color = {1.0f, 0.85f, 0.3f, 1};
    coins.outline = {0.1f, 0.06f, 0.0f, 0.9f};

    widget<VirtualJoystick>(canvas, "Joystick", 0, 0, 60, 60, 260, 260);
    widget<TouchPad>(canvas, "TrackPad", 0.5f, 0, 0, 40, 700, 220);
    auto& fire = widget<VirtualButton>(canvas, "Fire", 1, 0, -60, 60, 180, 180);
    caption(fire.object(), "Fire", 40);
    auto& missile = widget<VirtualButton>(canvas, "Missile", 1, 0, -260, 60, 150, 150);
    // Set explicitly because it differs from the object's name, "Missile". The Fire button above
    // keeps its default.
    missile.buttonName = "FireMissile";
    caption(missile.object(), "Missile", 30);
}
