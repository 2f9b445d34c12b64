/*
 * Builds one test scene under two names and defines the probe component that tests and buttons
 * drive. buildSandbox creates the working objects first and stores them in the probe's references,
 * then hands them to the two dress functions, which add looks where the classes for them are
 * registered. Buttons reach the probe through operation names, so a click ends in a probe method
 * that changes a counter, the label or the panel. The probe's LoadOther switches between the two
 * scenes, and the static instance follows the probe that woke last.
 */
#include "content/sandbox_scenes.h"

#include <glm/vec4.hpp>
#include <initializer_list>
#include <span>

using namespace platform;

Ref<SandboxProbe> SandboxProbe::instance;

void SandboxProbe::onAwake() { instance = Ref<SandboxProbe>(this); }
void SandboxProbe::onFrame(const Frame&) { ++frames; }
void SandboxProbe::onPhysicsStep(const Frame&) { ++physicsSteps; }

// The flag is false while the wait runs and turns true once it ends, so a caller can poll it.
// Overlapping game waits share this one flag, and the first to end sets it.
Sequence SandboxProbe::waitGameFor(float seconds) {
    gameWaitDone = false;
    co_await waitGame(seconds);
    gameWaitDone = true;
}

// Has a flag of its own, so a real-time wait and a game-time wait can run side by side and be told
// apart.
Sequence SandboxProbe::waitRealFor(float seconds) {
    realWaitDone = false;
    co_await waitReal(seconds);
    realWaitDone = true;
}

void SandboxProbe::StartGameWait(float seconds) { startSequence(waitGameFor(seconds)); }
void SandboxProbe::StartRealWait(float seconds) { startSequence(waitRealFor(seconds)); }
void SandboxProbe::Pause() { scene().time().setTimeScale(0.0f); }
// Writes 1 rather than the scale from before Pause: a scene running at 0.5 comes back at 1.
void SandboxProbe::Resume() { scene().time().setTimeScale(1.0f); }
void SandboxProbe::AddClicks(int n) { clicks += n; }

void SandboxProbe::ShowMessage(std::string text) {
    message = std::move(text);
    // Copies from the member, since `text` has already been moved from.
    if (label) label->text = message;
    // Drops the hide still pending from an earlier message before booking a new one. Without this,
    // a message shown 1.5 seconds after another would vanish after half a second instead of two.
    cancelInvoke("HideMessage");
    invoke("HideMessage", 2.0f);
}

void SandboxProbe::HideMessage() {
    message.clear();
    if (label) label->text.clear();
}

void SandboxProbe::TogglePanel() {
    // Flips the panel's own active flag. buildSandbox leaves the panel inactive, so the first call
    // opens it.
    if (panel) panel->setActive(!panel->activeSelf());
}

void SandboxProbe::LoadOther() {
    // From a scene with any name but "Sandbox" this goes to "Sandbox".
    scene().engine().loadScene(scene().name() == "Sandbox" ? "SandboxB" : "Sandbox");
}

// These names are a contract: the button bindings and the delayed HideMessage call use the same
// strings, so a rename has to be made in both places.
MECHDRIVE_CLASS(SandboxProbe) {
    cls.instance(&SandboxProbe::instance)
        .field("frames", &SandboxProbe::frames)
        .field("physicsSteps", &SandboxProbe::physicsSteps)
        .field("clicks", &SandboxProbe::clicks)
        .field("gameWaitDone", &SandboxProbe::gameWaitDone)
        .field("realWaitDone", &SandboxProbe::realWaitDone)
        .field("message", &SandboxProbe::message)
        .field("label", &SandboxProbe::label)
        .field("panel", &SandboxProbe::panel)
        .field("markers", &SandboxProbe::markers)
        .op("StartGameWait", &SandboxProbe::StartGameWait)
        .op("StartRealWait", &SandboxProbe::StartRealWait)
        .op("Pause", &SandboxProbe::Pause)
        .op("Resume", &SandboxProbe::Resume)
        .op("AddClicks", &SandboxProbe::AddClicks)
        .op("ShowMessage", &SandboxProbe::ShowMessage)
        .op("HideMessage", &SandboxProbe::HideMessage)
        .op("TogglePanel", &SandboxProbe::TogglePanel)
        .op("LoadOther", &SandboxProbe::LoadOther);
}

namespace {

// The sandbox dresses itself with whichever presentation services this build
// has, by class name, so the content library links without any of them and
// headless test programs build the same scene minus the looks.
Component* dress(Object& o, const char* className) {
    return Registry::global().find(className) ? o.addComponent(className) : nullptr;
}

// A null component or an unknown field name is passed over, so the result of dress can be handed
// in unchecked.
void setField(Component* c, const char* name, const Value& v) {
    if (!c || !c->classInfo()) return;
    if (const FieldInfo* f = c->classInfo()->field(name)) f->set(c, 0, v);
}

void callOp(Component* c, const char* op, std::initializer_list<Value> args) {
    // The span points into the list's temporary array, which lasts only for the calling
    // expression; the arguments must be used during the call.
    if (c && c->hasOperation(op)) c->callWith(op, std::span<const Value>(args.begin(), args.size()));
}

void place(Object& o, float ax, float ay, float x, float y, float w, float h) {
    callOp(dress(o, "RectLayout"), "place", {ax, ay, x, y, w, h});
}

void label(Object& parent, const std::string& text, int size) {
    // The Text goes on `parent` itself, so a caller who wants a separate label object creates it
    // first.
    auto& t = parent.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
}

void mesh(Object& o, int shape, float r, float g, float b, const char* texture = "") {
    Component* mr = dress(o, "MeshRenderer");
    setField(mr, "shape", shape);
    callOp(mr, "setColor", {r, g, b, 1.0f});
    if (*texture) callOp(mr, "setMainTexture", {std::string(texture)});
}

void dressSandbox(Scene& scene, SandboxProbe& probe) {
    // With no mesh renderer registered, the camera, sun, sky, ground and capsule are not created
    // and the markers stay at height 0.
    if (!Registry::global().find("MeshRenderer")) return;
    Object& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({2.0f, 4.5f, -9.0f});
    cam.transform().lookAt({2.0f, 0.5f, 1.0f});
    dress(cam, "Camera");
    Object& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    dress(sun, "Light");
    setField(dress(scene.createObject("Sky"), "Sky"), "material", std::string("Day"));
    Object& ground = scene.createObject("Ground");
    ground.transform().setLocalScale({3.0f, 1.0f, 3.0f});
    mesh(ground, 4, 0.45f, 0.55f, 0.42f, "Grid");
    // The markers become a box, a sphere and a cylinder; a capsule stands beside them.
    const int shapes[] = {0, 1, 2};
    const float colours[][3] = {{0.85f, 0.3f, 0.25f}, {0.25f, 0.6f, 0.9f}, {0.95f, 0.8f, 0.25f}};
    // The limit of 3 keeps the index inside the shape and colour tables; further markers would
    // stay undressed.
    for (size_t i = 0; i < probe.markers.size() && i < 3; ++i) {
        Object* m = probe.markers[i].get();
        // Lifts the shapes from ground level: the third marker goes from (4, 0, 0) to (4, 1, 0),
        // the first two rise by 0.5. The capsule at x = 6 continues the spacing of 2.
        m->transform().setPosition(m->transform().position() + glm::vec3(0.0f, i == 2 ? 1.0f : 0.5f, 0.0f));
        mesh(*m, shapes[i], colours[i][0], colours[i][1], colours[i][2]);
    }
    Object& capsule = scene.createObject("Capsule");
    capsule.transform().setPosition({6.0f, 1.0f, 0.0f});
    mesh(capsule, 3, 0.6f, 0.4f, 0.85f);
}

void dressSandboxUi(Object& canvas, Object& message, Object& panel, Object& add, Object& toggle, Object& locked) {
    if (!dress(canvas, "Canvas")) return;
    Object& title = canvas.scene().createObject("Title", &canvas);
    place(title, 0.0f, 1.0f, 40.0f, -30.0f, 700.0f, 70.0f);
    label(title, "Mechdrive sandbox", 48);
    // The Text has to be on the title by now, or setField would get null and leave the alignment
    // alone.
    setField(title.getComponent<Text>(), "alignment", 0);
    place(message, 0.5f, 1.0f, 0.0f, -130.0f, 1400.0f, 80.0f);
    // Relies on buildSandbox having put the Text on this object already.
    message.getComponent<Text>()->fontSize = 40;
    place(panel, 0.5f, 0.5f, 0.0f, 0.0f, 640.0f, 360.0f);
    auto& panelImage = panel.addComponent<Image>();
    panelImage.color = {0.08f, 0.1f, 0.16f, 0.85f};
    place(add, 0.5f, 0.5f, 0.0f, 0.0f, 360.0f, 110.0f);
    add.addComponent<Image>().color = {0.25f, 0.7f, 0.4f, 1.0f};
    place(toggle, 0.0f, 0.0f, 40.0f, 40.0f, 360.0f, 110.0f);
    toggle.addComponent<Image>().color = {0.22f, 0.45f, 0.85f, 1.0f};
    place(locked, 1.0f, 0.0f, -40.0f, 40.0f, 360.0f, 110.0f);
    locked.addComponent<Image>().color = {0.8f, 0.35f, 0.3f, 1.0f};
    struct Caption {
        Object* button;
        const char* text;
    };
    for (const Caption& c : {Caption{&add, "Add click"}, Caption{&toggle, "Panel"}, Caption{&locked, "Locked"}}) {
        Object& l = canvas.scene().createObject("Label", c.button);
        label(l, c.text, 40);
    }
}

// The probe comes first because the buttons bind to it, and dressing comes last because it reads
// the markers and the message's Text.
void buildSandbox(Scene& scene) {
    Object& manager = scene.createObject("Manager");
    auto& probe = manager.addComponent<SandboxProbe>();

    Object& canvas = scene.createObject("Canvas");
    Object& labelObject = scene.createObject("Message", &canvas);
    probe.label = Ref<Text>(&labelObject.addComponent<Text>());

    Object& panel = scene.createObject("Panel", &canvas);
    panel.setActive(false);
    probe.panel = Ref<Object>(&panel);
    Object& add = scene.createObject("AddButton", &panel);
    add.addComponent<Button>().bind(probe, "AddClicks", Value(1));

    // A child of the canvas, not of the panel: inside the panel it would be hidden along with it
    // and could not open it again.
    Object& toggle = scene.createObject("ToggleButton", &canvas);
    toggle.addComponent<Button>().bind(probe, "TogglePanel");

    Object& locked = scene.createObject("LockedButton", &canvas);
    auto& lockedButton = locked.addComponent<Button>();
    lockedButton.interactable = false;
    // Bound to add 100 where the add button adds 1, so a click that got past `interactable` would
    // stand out in the count.
    lockedButton.bind(probe, "AddClicks", Value(100));

    for (int i = 0; i < 3; ++i) {
        Object& marker = scene.createObject("Marker" + std::to_string(i));
        marker.setTag("Marker");
        marker.transform().setPosition({static_cast<float>(i) * 2.0f, 0.0f, 0.0f});
        // Stored in creation order, so marker i gets shape i and colour i when dressed.
        probe.markers.emplace_back(&marker);
    }
    dressSandbox(scene, probe);
    dressSandboxUi(canvas, labelObject, panel, add, toggle, locked);
}

}  // namespace

MECHDRIVE_SCENE("Sandbox", 100) { buildSandbox(scene); }
MECHDRIVE_SCENE("SandboxB", 101) { buildSandbox(scene); }
