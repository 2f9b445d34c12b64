#pragma once

#include "combat/damage/damage_package.h"
#include "platform/platform.h"
#include "platform/ui/ui.h"

// Two small scenes for exercising the engine end to end before the game's
// own scenes exist, and afterwards as a quick health check of the runner.
// They sit at high build indices so the game's scene chain can start at 0.
class SandboxProbe : public platform::Behaviour {
public:
    static platform::Ref<SandboxProbe> instance;

    int frames = 0;
    int physicsSteps = 0;
    int clicks = 0;
    bool gameWaitDone = false;
    bool realWaitDone = false;
    std::string message;
    platform::Ref<platform::Text> label;
    platform::Ref<platform::Object> panel;
    std::vector<platform::Ref<platform::Object>> markers;
    // What the controls column and the paint row were last told.
    bool soundOn = false;
    float volume = 0.0f;
    int quality = 0;
    std::string pilotName;
    int painted = 0;
    int fireFrames = 0;  // frames the on-screen fire button was held
    int jumps = 0;       // presses of the Space key
    int damageTaken = 0;
    DamagePackage lastDamage;

    void StartGameWait(float seconds);
    void StartRealWait(float seconds);
    void Pause();
    void Resume();
    void AddClicks(int n);
    // Shows `text` for 2 s of game time; a second message extends the display.
    void ShowMessage(std::string text);
    void HideMessage();
    void TogglePanel();
    void LoadOther();
    void ApplyDamage(DamagePackage dm);
    // Listens to the sandbox's controls, so a press shows up in its fields.
    void watch(platform::Toggle& sound, platform::Slider& volume, platform::Dropdown& quality, platform::InputField& pilot);

protected:
    void onAwake() override;
    void onFrame(const platform::Frame& frame) override;
    void onPhysicsStep(const platform::Frame& step) override;

private:
    platform::Sequence waitGameFor(float seconds);
    platform::Sequence waitRealFor(float seconds);
};

// One square of the sandbox's paint row: pressed, or crossed by a pressed
// pointer, it takes the paint colour and tells the probe.
class SandboxPaintCell : public platform::Behaviour, public platform::PointerHandler {
public:
    bool painted = false;
    platform::Ref<SandboxProbe> probe;
    glm::vec4 paintColor{0.95f, 0.55f, 0.15f, 1.0f};

    void Clear();
    void onPointerDown(const platform::PointerEvent&) override { paint(); }
    void onPointerEnter(const platform::PointerEvent& e) override {
        if (e.pressed) paint();
    }

private:
    void paint();
    glm::vec4 m_blank{0.2f, 0.22f, 0.28f, 1.0f};
};
