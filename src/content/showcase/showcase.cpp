// "Showcase": every primitive, model, material feature and widget kind in one
// scene, so the renderer and the UI can be judged by eye
// (mechdrive --scene Showcase --screenshot out.png).
#include "content/stage.h"
#include "content/ui_kit.h"
#include <glm/vec4.hpp>

#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "platform/render/components.h"
#include "platform/render/models.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"

using namespace platform;
namespace ui = content::ui;

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBlue{0.22f, 0.55f, 0.9f, 1.0f};

// Returns the renderer rather than the object, so a caller can go on to set material fields, and
// can still reach the transform through it. The position is that of the shape's centre, so y has
// to be half the height for it to stand on the ground.
MeshRenderer& primitive(Scene& scene, const char* name, PrimitiveShape shape, glm::vec3 at, glm::vec4 color) {
    Object& o = scene.createObject(name);
    o.transform().setPosition(at);
    return content::addMesh(o, shape, color);
}

}  // namespace

// The primitives stand in a row at z 0 with the models behind them at z 5, and the widgets are
// anchored to the edges and corners of the canvas. The buttons have no target, so this scene shows
// looks and wires up no behaviour.
MECHDRIVE_SCENE("Showcase", 900) {
    content::buildStage(scene, {.cameraPosition = {0.0f, 5.0f, -12.0f},
                                .cameraTarget = {0.0f, 1.0f, 2.0f},
                                .fieldOfView = 55.0f,
                                .sunAngles = {45.0f, -40.0f, 0.0f},
                                .sky = "Sunset"});

    auto& ground = primitive(scene, "Ground", PrimitiveShape::Plane, {0, 0, 4}, {0.5f, 0.5f, 0.55f, 1});
    ground.transform().setLocalScale({4, 1, 4});
    ground.material.mainTexture = "Checker";
    ground.material.mainTextureScale = {6, 6};

    primitive(scene, "Box", PrimitiveShape::Box, {-6, 0.5f, 0}, {0.9f, 0.3f, 0.25f, 1}).material.mainTexture = "Bricks";
    primitive(scene, "Sphere", PrimitiveShape::Sphere, {-4, 0.5f, 0}, {0.25f, 0.6f, 0.95f, 1});
    primitive(scene, "Cylinder", PrimitiveShape::Cylinder, {-2, 1.0f, 0}, {0.95f, 0.8f, 0.25f, 1}).material.mainTexture = "Stripes";
    primitive(scene, "Capsule", PrimitiveShape::Capsule, {0, 1.0f, 0}, {0.6f, 0.4f, 0.85f, 1});
    // Scaled by 1.2, the sphere has a radius of 0.6, which is why its centre is at y 0.6.
    auto& glow = primitive(scene, "Glow", PrimitiveShape::Sphere, {2, 0.6f, 0}, {0.2f, 0.2f, 0.2f, 1});
    glow.transform().setLocalScale(glm::vec3(1.2f));
    // The base colour is a dark grey, so the green comes from the emission. The colour and the
    // keyword are set together; keep them as a pair.
    glow.material.emissionColor = {0.2f, 1.0f, 0.6f};
    glow.material.enableKeyword("_EMISSION");
    // The alpha of 0.45 makes the box see-through, and y 0.75 is half its height of 1.5.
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
    for (const auto& m : models) {
        Object& o = spawnModel(scene, m.model, m.color);
        o.transform().setPosition(m.at);
        // A half turn plus 20 degrees, so the models are seen at an angle and not square on.
        o.transform().setEulerAngles({0, 200, 0});
    }

    Object& sparks = scene.createObject("Sparks");
    // Placed just over the glowing sphere, whose top is at 0.6 + 0.6 = 1.2.
    sparks.transform().setPosition({2, 1.4f, 0});
    auto& ps = sparks.addComponent<ParticleSystem>();
    ps.emissionRate = 60.0f;
    ps.gravity = 4.0f;
    ps.startSpeed = 4.0f;
    ps.startSize = 0.25f;
    scene.createObject("Music").addComponent<AudioSource>().clip = "music";

    Object& canvas = ui::canvas(scene, "Canvas");
    ui::label(scene, canvas, "Title", "Showcase: primitives, models, widgets", 46, 0.0f, 1.0f, 40.0f, -30.0f, 900.0f,
              70.0f, kWhite, Text::Alignment::UpperLeft);

    // The null target and empty operation mean a press calls nothing.
    ui::button(scene, canvas, "PlayButton", "Play", 0.0f, 1.0f, 40.0f, -130.0f, 320.0f, 100.0f, kBlue, nullptr, {}, {},
               40, kWhite);
    ui::button(scene, canvas, "LockedButton", "Locked", 0.0f, 1.0f, 40.0f, -250.0f, 320.0f, 100.0f, kBlue, nullptr, {},
               {}, 40, kWhite)
        .interactable = false;

    // The y offsets of the left column are worked out by hand from the heights. This slider ends
    // at -390 - 50 = -440, 15 above the first toggle; the second toggle ends at -565, 15 above the
    // name field, which ends at -650, 15 above the dropdown. Making one taller means moving those
    // below it.
    ui::slider(scene, canvas, "Volume", 0.0f, 1.0f, 40.0f, -390.0f, 420.0f, 50.0f, 0.0f, 1.0f, 0.65f);
    // A settings column: boxes on one left edge, labels on another.
    ui::toggle(scene, canvas, "Music", "Music", 34, 0.0f, 1.0f, 40.0f, -455.0f, 420.0f, 50.0f, true);
    ui::toggle(scene, canvas, "Vibration", "Vibration", 34, 0.0f, 1.0f, 40.0f, -515.0f, 420.0f, 50.0f);
    auto& field = ui::box(scene, canvas, "Name", 0.0f, 1.0f, 40.0f, -580.0f, 420.0f, 70.0f).addComponent<InputField>();
    // Ten characters, within the limit of 16 set next.
    field.text = "Robo Pilot";
    field.characterLimit = 16;
    auto& quality =
        ui::box(scene, canvas, "Quality", 0.0f, 1.0f, 40.0f, -665.0f, 420.0f, 60.0f).addComponent<Dropdown>();
    quality.options = {"Low", "Medium", "High"};
    // Counted from 0, so this selects "Medium".
    quality.value = 1;
    // Clear of the box's rounded edge on the left and its arrow on the right.
    Object& shownBox = ui::cover(scene, quality.object(), "Label");
    // The label covers the box first and is then cut down: 420 - 80 = 340 wide and moved 20 left,
    // which leaves 20 on the left and 60 on the right.
    shownBox.getComponent<RectLayout>()->setSize(-80, 0);
    shownBox.getComponent<RectLayout>()->setPosition(-20, 0);
    auto& shown = content::addLabel(shownBox, "", 32, Text::Alignment::MiddleLeft);
    shown.color = {0.1f, 0.1f, 0.12f, 1};
    // The label is made with empty text; this link is what ties it to the dropdown.
    quality.captionText = Ref<Text>(&shown);

    ui::bar(scene, canvas, "Health", 1.0f, 1.0f, -40.0f, -40.0f, 460.0f, 40.0f, {0.9f, 0.25f, 0.25f, 1},
            {0.08f, 0.08f, 0.1f, 0.75f}, 0.7f);
    auto& cooldown =
        ui::mark(scene, canvas, "Cooldown", 1.0f, 1.0f, -40.0f, -110.0f, 140.0f, 140.0f, {1.0f, 0.85f, 0.3f, 0.9f});
    // Fill method and amount go together: the amount of 0.6 is shown as a sweep, and it stays
    // there because nothing in this scene changes it.
    cooldown.fillMethod = Image::FillMethod::Radial;
    cooldown.fillAmount = 0.6f;
    // The cooldown mark reaches from -40 to -180, so the right edge at -220 leaves 40 between the
    // two.
    ui::label(scene, canvas, "Coins", "1500", 56, 1.0f, 1.0f, -220.0f, -130.0f, 260.0f, 80.0f, {1.0f, 0.85f, 0.3f, 1},
              Text::Alignment::MiddleCenter, {0.1f, 0.06f, 0.0f, 0.9f});

    ui::box(scene, canvas, "Joystick", 0.0f, 0.0f, 60.0f, 60.0f, 260.0f, 260.0f).addComponent<VirtualJoystick>();
    ui::box(scene, canvas, "TrackPad", 0.5f, 0.0f, 0.0f, 40.0f, 700.0f, 220.0f).addComponent<TouchPad>();
    auto& fire =
        ui::box(scene, canvas, "Fire", 1.0f, 0.0f, -60.0f, 60.0f, 180.0f, 180.0f).addComponent<VirtualButton>();
    content::addLabel(ui::cover(scene, fire.object(), "Label"), "Fire", 40);
    // Fire spans -60 to -240 from the right edge, so starting at -260 leaves 20 between the
    // buttons.
    auto& missile =
        ui::box(scene, canvas, "Missile", 1.0f, 0.0f, -260.0f, 60.0f, 150.0f, 150.0f).addComponent<VirtualButton>();
    missile.buttonName = "FireMissile";
    content::addLabel(ui::cover(scene, missile.object(), "Label"), "Missile", 30);
}
