/*
 * Checks the buttons and axes that on-screen controls set on Input, both alone and next to the
 * device mixer. Button tests replay a list of presses and releases per gap between frames and
 * compare the readings frame by frame. Axis tests set the device and on-screen values directly and
 * read the mixed result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/input/devices.h"

using namespace platform;

namespace {

// What the on-screen button does between two frames: presses (true) and
// releases (false), in order.
using Between = std::vector<bool>;

// The defaulted comparison is what lets EXPECT_EQ compare whole vectors of readings.
struct Reading {
    bool held, down, up;
    bool operator==(const Reading&) const = default;
};

// Runs frames of an Input alone (a headless run) or behind the device mixer
// (a windowed run), feeding each gap's presses before the frame begins.
std::vector<Reading> play(const std::vector<Between>& gaps, bool windowed) {
    Input input;
    InputDevices devices;
    double now = 0;
    std::vector<Reading> seen;
    for (const auto& gap : gaps) {
        // Several changes may land before one beginFrame, so a tap can be over before a frame has
        // had the chance to see it.
        for (bool held : gap) input.setVirtualButton("Fire2", held);
        // Mixing comes before beginFrame, as in a windowed run. The devices have no events, so
        // they must not disturb the on-screen state.
        if (windowed) devices.apply(input);
        input.beginFrame(now += 1.0 / 60);
        seen.push_back({input.getButton("Fire2"), input.getButtonDown("Fire2"), input.getButtonUp("Fire2")});
    }
    return seen;
}

}  // namespace

TEST(VirtualInput, AQuickTapReadsHeldAndDownForOneFrameThenUp) {
    struct Case {
        const char* name;
        std::vector<Between> gaps;
        std::vector<Reading> frames;
    };
    const Reading pressed{true, true, false}, holding{true, false, false}, released{false, false, true}, idle{false, false, false};
    // A tap finished inside a gap still gives one full pressed frame, and its release shows in the
    // next. When a release and a new press share a gap, as with a tap in two gaps running, the
    // button reads as held throughout with no second down.
    const Case cases[] = {
        {"tap between frames", {{true, false}, {}, {}}, {pressed, released, idle}},
        {"two taps in one gap are one tap", {{true, false, true, false}, {}}, {pressed, released}},
        {"held over frames", {{true}, {}, {false}, {}}, {pressed, holding, released, idle}},
        {"let go and pressed again while held", {{true}, {false, true}, {}}, {pressed, holding, holding}},
        {"tap, then a tap in the next gap", {{true, false}, {true, false}, {}}, {pressed, holding, released}},
        {"a release alone is nothing", {{false}, {}}, {idle, idle}},
    };
    for (const auto& c : cases) {
        for (bool windowed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (windowed ? ", windowed" : ", headless"));
            EXPECT_EQ(play(c.gaps, windowed), c.frames);
        }
    }
}

// The value further from zero wins and keeps its sign: 0.2 against -0.6 gives -0.6, not the sum of
// -0.4.
TEST(VirtualInput, OnScreenAxesMixWithDevicesStrongestFirst) {
    struct Case {
        float device, onScreen, expected;
    };
    for (const Case& c : {Case{0, 0.4f, 0.4f}, Case{0.9f, 0.4f, 0.9f}, Case{0.2f, -0.6f, -0.6f}, Case{-1, 0, -1}}) {
        Input input;
        input.setDeviceAxis("Steer", c.device);
        input.setVirtualAxis("Steer", c.onScreen);
        input.beginFrame(1.0 / 60);
        EXPECT_FLOAT_EQ(input.getAxis("Steer"), c.expected) << c.device << " " << c.onScreen;
    }
    Input input;
    input.setVirtualAxis("Vertical", 0.5f);
    input.clearVirtualAxis("Vertical");
    // Read without a beginFrame in between, so clearing has to take effect at once.
    EXPECT_EQ(input.getAxis("Vertical"), 0.0f);
    // A scene change lets go of what the controls held.
    input.setVirtualAxis("Vertical", 0.5f);
    input.setVirtualButton("Fire2", true);
    // Called while the press is still waiting for its frame; without it the next beginFrame would
    // report Fire2 as held.
    input.releaseAll();
    input.beginFrame(1.0 / 60);
    EXPECT_EQ(input.getAxis("Vertical"), 0.0f);
    EXPECT_FALSE(input.getButton("Fire2"));
}
