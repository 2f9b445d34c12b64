/*
 * Records what the engine, the controls and the paint cells do in plain fields, and offers
 * operations that change the state, so a script can act and then read the result. Frame and
 * physics callbacks advance counters, listeners set up by watch copy control values, and the two
 * wait sequences raise a flag when they finish. Paint cells share the probe's painted count, each
 * adding one when painted and taking it back when cleared. The registrations at the end expose
 * fields and operations by name, which buttons and timed calls rely on.
 */
#include "content/sandbox/sandbox_probe.h"

using namespace platform;

Ref<SandboxProbe> SandboxProbe::instance;

// The probe that woke last is the one instance refers to.
void SandboxProbe::onAwake() { instance = Ref<SandboxProbe>(this); }
// Holding both inputs for ten frames adds ten to fireFrames but one to jumps, since getKeyDown
// reports just the press.
void SandboxProbe::onFrame(const Frame&) {
    ++frames;
    const Input& input = scene().engine().input();
    if (input.getButton("Fire2")) ++fireFrames;
    if (input.getKeyDown("Space")) ++jumps;
}
void SandboxProbe::onPhysicsStep(const Frame&) { ++physicsSteps; }

Sequence SandboxProbe::waitGameFor(float seconds) {
    // Cleared before waiting, so a second wait does not show the first one's result while it runs.
    gameWaitDone = false;
    co_await waitGame(seconds);
    gameWaitDone = true;
}

Sequence SandboxProbe::waitRealFor(float seconds) {
    realWaitDone = false;
    co_await waitReal(seconds);
    realWaitDone = true;
}

void SandboxProbe::StartGameWait(float seconds) { startSequence(waitGameFor(seconds)); }
void SandboxProbe::StartRealWait(float seconds) { startSequence(waitRealFor(seconds)); }
void SandboxProbe::Pause() { scene().time().setTimeScale(0.0f); }
// Sets the scale to 1 whatever it was before the pause.
void SandboxProbe::Resume() { scene().time().setTimeScale(1.0f); }
void SandboxProbe::AddClicks(int n) { clicks += n; }

void SandboxProbe::ShowMessage(std::string text) {
    message = std::move(text);
    if (label) label->text = message;
    // Drops the timer of an earlier message, which would otherwise hide this one too soon. With
    // messages at 0 s and 1.5 s, the old timer would clear the second at 2 s; cancelled, it stays
    // until 3.5 s.
    cancelInvoke("HideMessage");
    invoke("HideMessage", 2.0f);
}

void SandboxProbe::HideMessage() {
    message.clear();
    if (label) label->text.clear();
}

void SandboxProbe::TogglePanel() {
    if (panel) panel->setActive(!panel->activeSelf());
}

void SandboxProbe::LoadOther() {
    // From a scene with any name other than "Sandbox" this goes to "Sandbox", so repeated calls
    // alternate between the two.
    scene().engine().loadScene(scene().name() == "Sandbox" ? "SandboxB" : "Sandbox");
}

void SandboxProbe::ApplyDamage(DamagePackage dm) {
    damageTaken += dm.Damage;
    lastDamage = dm;
}

// The fields keep their defaults until a control first reports a change. The pilot name arrives
// when editing ends, not at each keystroke, and also replaces the message on show.
void SandboxProbe::watch(Toggle& sound, Slider& volumeSlider, Dropdown& qualityList, InputField& pilot) {
    sound.onValueChanged.add(*this, [this](bool on) { soundOn = on; });
    volumeSlider.onValueChanged.add(*this, [this](float v) { volume = v; });
    qualityList.onValueChanged.add(*this, [this](int q) { quality = q; });
    pilot.onEndEdit.add(*this, [this](const std::string& name) {
        pilotName = name;
        ShowMessage("Pilot: " + name);
    });
}

void SandboxPaintCell::paint() {
    // A press and a pointer crossing can both reach the same cell; this guard counts it once and
    // keeps m_blank from being overwritten with the paint colour.
    if (painted) return;
    painted = true;
    if (auto* image = object().getComponent<Image>()) {
        m_blank = image->color;
        image->color = paintColor;
    }
    if (probe) ++probe->painted;
}

void SandboxPaintCell::Clear() {
    // Mirrors the guard in paint, so clearing a blank cell neither lowers the probe's count nor
    // touches the colour.
    if (!painted) return;
    painted = false;
    if (auto* image = object().getComponent<Image>()) image->color = m_blank;
    if (probe) --probe->painted;
}

MECHDRIVE_CLASS(SandboxPaintCell) {
    cls.field("painted", &SandboxPaintCell::painted)
        .field("probe", &SandboxPaintCell::probe)
        .field("paintColor", &SandboxPaintCell::paintColor)
        .op("Clear", &SandboxPaintCell::Clear);
}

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
        .field("soundOn", &SandboxProbe::soundOn)
        .field("volume", &SandboxProbe::volume)
        .field("quality", &SandboxProbe::quality)
        .field("pilotName", &SandboxProbe::pilotName)
        .field("painted", &SandboxProbe::painted)
        .field("fireFrames", &SandboxProbe::fireFrames)
        .field("jumps", &SandboxProbe::jumps)
        .field("damageTaken", &SandboxProbe::damageTaken)
        .field("lastDamage", &SandboxProbe::lastDamage)
        .op("StartGameWait", &SandboxProbe::StartGameWait)
        .op("StartRealWait", &SandboxProbe::StartRealWait)
        .op("Pause", &SandboxProbe::Pause)
        .op("Resume", &SandboxProbe::Resume)
        .op("AddClicks", &SandboxProbe::AddClicks)
        .op("ShowMessage", &SandboxProbe::ShowMessage)
        .op("HideMessage", &SandboxProbe::HideMessage)
        .op("TogglePanel", &SandboxProbe::TogglePanel)
        .op("LoadOther", &SandboxProbe::LoadOther)
        .op("ApplyDamage", &SandboxProbe::ApplyDamage);
}
