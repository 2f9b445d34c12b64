#pragma once

#include "platform/platform.h"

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

protected:
    void onAwake() override;
    void onFrame(const platform::Frame& frame) override;
    void onPhysicsStep(const platform::Frame& step) override;

private:
    platform::Sequence waitGameFor(float seconds);
    platform::Sequence waitRealFor(float seconds);
};
