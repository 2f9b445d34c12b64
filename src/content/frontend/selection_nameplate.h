#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

// The name of the robot or gun a panel shows, kept on a label as the
// player browses.
class SelectionNameplate final : public platform::Behaviour {
public:
    platform::Ref<platform::Text> label;
    std::vector<std::string> names;
    // The index the panel shows; set by the panel's builder.
    std::function<int()> shown;

protected:
    void onStart() override { show(); }
    void onLateFrame(const platform::Frame&) override { show(); }

private:
    void show();
};
