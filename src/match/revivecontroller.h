#pragma once

#include "platform/platform.h"

// The countdown of the revive offer. It runs on real time (the game is
// paused behind it) and stands still while the revive video plays, so a
// video that runs longer than the countdown still pays.
class revivecontroller final : public platform::Behaviour {
public:
    platform::Ref<platform::Image> FillBar;
    platform::Ref<platform::Text> countDown;
    bool startTimer = true;
    float TimeRatio = 1.0f;
    float TotalTime = 10.0f;
    float TimeLeft = 0.0f;

    // The panel's watch button: asks the ad service for the revive video.
    void ShowReviveVideo();
    // The video was watched to the end.
    void OnSuccessVideoShown();
    // The video was closed early: the countdown goes on.
    void OnVideoSkipped();

    bool videoShowing() const { return m_videoShowing; }

protected:
    void onEnable() override;
    void onFrame(const platform::Frame& frame) override;

private:
    bool m_videoShowing = false;
    platform::Ref<platform::Component> m_listening;  // the ad service whose lists hold this countdown
};
