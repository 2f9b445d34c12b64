// A scenario's keys, pad and mouse reach the game through the same mapping
// as the real devices: the feed runs as each frame begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/input/devices.h"

using namespace platform;

namespace {

// Unlike Rig above, its frame() does not call apply: beginFrame does so through the feed, which
// lets keys held by a script reach the devices first.
struct FedRig {
    InputDevices devices;
    Input input;
    double now = 0;
    FedRig() {
        // The feed keeps a pointer to this rig, so a rig must not be copied or moved. The devices
        // are declared before input and therefore outlive the feed that uses them.
        input.setDeviceFeed([this](Input& in) { devices.apply(in); });
    }
    void frame() { input.beginFrame(now += 1.0 / 60); }
};

}  // namespace

TEST(ScriptedDevices, AKeyDrivesItsAxesAndBoundButtonsFromTheNextFrame) {
    struct Case {
        const char* key;
        const char* axis;
        float value;
        const char* button;
    };
    const Case cases[] = {
        {"W", "Vertical", 1.0f, nullptr},      {"UpArrow", "Vertical", 1.0f, nullptr},
        {"S", "Vertical", -1.0f, nullptr},     {"A", "Horizontal", -1.0f, nullptr},
        {"R", "Throttle", 1.0f, nullptr},      {"Q", "Yaw", -1.0f, nullptr},
        {"T", nullptr, 0.0f, "Transform"},     {"Space", nullptr, 0.0f, "Jump"},
        {"Escape", nullptr, 0.0f, "Pause"},    {"LeftControl", nullptr, 0.0f, "Fire1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        FedRig rig;
        rig.frame();
        // 0.1 s is six frames at 60 a second; the eleven frames run from here on last past the end
        // of the hold.
        rig.input.holdKey(c.key, 0.1);
        rig.frame();
        EXPECT_TRUE(rig.input.getKey(c.key));
        if (c.axis) { EXPECT_FLOAT_EQ(rig.input.getAxis(c.axis), c.value); }
        if (c.button) {
            EXPECT_TRUE(rig.input.getButtonDown(c.button));
        }
        for (int i = 0; i < 10; ++i) rig.frame();
        EXPECT_FALSE(rig.input.getKey(c.key));
        if (c.axis) { EXPECT_FLOAT_EQ(rig.input.getAxis(c.axis), 0.0f); }
        if (c.button) { EXPECT_FALSE(rig.input.getButton(c.button)); }
    }
}

TEST(ScriptedDevices, APadStickAndButtonGoThroughTheDeadZoneAndBindings) {
    FedRig rig;
    // A scripted stick has up as positive, the opposite of SDL's own events: 1.0 here gives
    // Vertical +1.
    rig.input.holdPad("LeftY", 1.0f, 0.5);
    rig.input.holdPad("Y", 1.0f, 0.5);
    rig.input.holdPad("RightX", 0.1f, 0.5);  // inside the dead zone
    rig.frame();
    EXPECT_FLOAT_EQ(rig.input.getAxis("Vertical"), 1.0f);
    EXPECT_TRUE(rig.input.getButton("Transform"));
    EXPECT_TRUE(rig.input.getPadButton(0, "Y"));
    EXPECT_FLOAT_EQ(rig.input.getPadAxis(0, "LeftY"), 1.0f);
    EXPECT_FLOAT_EQ(rig.input.getAxis("Mouse X"), 0.0f);
    // The first hold of 0.5 s is still running; a new one with value 0 takes its place at once.
    rig.input.holdPad("Y", 0.0f, 0.5);  // lets go
    rig.frame();
    EXPECT_FALSE(rig.input.getButton("Transform"));
}

TEST(ScriptedDevices, MouseMotionIsSpreadOverItsSpanAndAddsUpToTheWhole) {
    FedRig rig;
    rig.frame();
    rig.input.moveMouse({60.0f, -30.0f}, 0.5);
    float x = 0, y = 0;
    int moving = 0;
    // Sixty frames are a full second, twice the span, so the sums also show that the motion stops.
    // Each moving frame brings about 2 pixels, or 0.2 of the axis, and thirty of them make 6.
    for (int i = 0; i < 60; ++i) {
        rig.frame();
        x += rig.input.getAxis("Mouse X");
        y += rig.input.getAxis("Mouse Y");
        if (rig.input.getAxis("Mouse X") != 0.0f) ++moving;
    }
    // 0.1 of an axis a pixel; screen y grows downwards, the axis upwards.
    EXPECT_NEAR(x, 6.0f, 1e-3f);
    EXPECT_NEAR(y, 3.0f, 1e-3f);
    // Thirty frames of 1/60 s, give or take the rounding of the frame clock.
    EXPECT_GE(moving, 30);
    EXPECT_LE(moving, 31);
}

TEST(ScriptedDevices, MouseMotionMovesThePointerAsARealMouseDoes) {
    FedRig rig;
    // FedRig sets no window size itself, and a pointer measured from the bottom needs the height.
    rig.devices.setWindowSize(1280, 720);
    rig.frame();
    // Only the difference is compared, so it does not matter where the pointer starts.
    const glm::vec2 start = rig.input.mousePosition();
    rig.input.moveMouse({60.0f, -30.0f}, 0.5);
    for (int i = 0; i < 60; ++i) rig.frame();
    // Pixels from the bottom-left: right is +x, and screen-up motion is +y.
    EXPECT_NEAR(rig.input.mousePosition().x - start.x, 60.0f, 1e-3f);
    EXPECT_NEAR(rig.input.mousePosition().y - start.y, 30.0f, 1e-3f);
}

TEST(ScriptedDevices, EveryKeyTheKeyboardNamesIsAKnownName) {
    const auto& known = Input::keyNames();
    const std::set<std::string> names(known.begin(), known.end());
    // A set drops repeats, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(names.size(), known.size());
    std::set<std::string> seen;
    // SDL uses the character itself as the keycode of a printable key, and the scancode with an
    // extra bit for keys such as the arrows. The two loops cover both kinds.
    for (int k = 0; k < 0x400; ++k) seen.insert(keyName(k));
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) seen.insert(keyName(SDL_SCANCODE_TO_KEYCODE(sc)));
    seen.erase("");
    // This works both ways: a key name missing from the list fails, and so does a listed name that
    // no key gives.
    EXPECT_EQ(seen, names);
    // Pad buttons are checked one way only: what padButtonName returns must be listed, but the
    // list may hold more.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const std::string n = padButtonName(static_cast<SDL_GameControllerButton>(b));
        if (!n.empty()) { EXPECT_NE(std::find(Input::padButtonNames().begin(), Input::padButtonNames().end(), n), Input::padButtonNames().end()) << n; }
    }
}
