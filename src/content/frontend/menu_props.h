#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "platform/platform.h"

// Small pieces of the front end's screens that are content, not game rules.

// Shows or hides a panel for a button whose own operation does not.
class PanelToggle final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> panel;
    void Show();
    void Hide();
};

// Profile pictures are sprite names; this paints the image it sits on in the
// colour and initial that name stands for, so every place that shows the
// picture shows the same one.
class AvatarTint final : public platform::Behaviour {
public:
    platform::Ref<platform::Text> initial;  // optional: the letter over the picture

    static constexpr int kPictures = 6;
    // "avatar0".."avatar5"; an unknown name keeps the first picture's look.
    static const char* spriteName(int picture);

protected:
    void onLateFrame(const platform::Frame& frame) override;
};

// Marks the environment chosen now ("map_is") among the sky buttons.
class SkyChoiceMarker final : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Image>> buttons;
    glm::vec4 chosen{1.0f};
    glm::vec4 other{1.0f};

protected:
    void onLateFrame(const platform::Frame& frame) override;
};
