/*
 * Checks how key and pad presses reach game code through named keys, buttons and axes, and how a
 * press can be used up. Made-up SDL events go into InputDevices, which writes its state into an
 * Input, and a new frame then turns that state into held, down and up readings. The Rig keeps that
 * order and its own clock, so a test just lists the events of a frame and reads the result. The
 * last test instead compares the pad names in code with the controls document.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/input.h"
#include "platform/input/devices.h"

using namespace platform;

namespace {

SDL_Event key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

// The pad argument is SDL's instance id, not the pad number that Input uses: a lone pad with id 4
// is read back as pad 0.
SDL_Event padButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// The value is SDL's raw signed 16-bit reading, where pushing a stick up is negative; the sign
// flip and the dead zone are left to the code under test.
SDL_Event padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event padRemoved(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

// Devices write, then the engine's frame starts: what game code sees.
struct Rig {
    InputDevices devices;
    Input input;
    // Running time in seconds, grown by 1/60 per frame, because beginFrame is given the time
    // reached and not the step.
    double now = 0;
    // An empty list still runs a whole frame, in which keys pressed earlier stay held but are no
    // longer newly down.
    void frame(std::initializer_list<SDL_Event> events = {}) {
        for (const auto& e : events) devices.handleEvent(e);
        devices.apply(input);
        input.beginFrame(now += 1.0 / 60);
    }
};

}  // namespace

TEST(UsedPresses, AUsedKeyTakesTheButtonsItAloneHoldsWithIt) {
    const struct Case {
        const char* what;
        SDL_Keycode extra;  // a second key held with Escape, or 0
        bool pauseDown;
    } cases[] = {
        {"Escape alone: Pause and Cancel go with it", 0, false},
        {"P holds Pause as well: Pause is still pressed", SDLK_p, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.frame();
        // Both keys go down in one frame, so Pause has two fresh presses behind it when Escape is
        // used up.
        if (c.extra) r.frame({key(SDLK_ESCAPE, true), key(c.extra, true)});
        else r.frame({key(SDLK_ESCAPE, true)});
        ASSERT_TRUE(r.input.getKeyDown("Escape"));
        ASSERT_TRUE(r.input.getButtonDown("Pause"));
        r.input.consume(Input::keyButton("Escape"));
        EXPECT_FALSE(r.input.getKeyDown("Escape"));
        EXPECT_FALSE(r.input.getButtonDown("Cancel"));
        // Cancel is lost in both cases, but Pause survives when P presses it too: using up a key
        // takes a bound button just when no other key holds it.
        EXPECT_EQ(r.input.getButtonDown("Pause"), c.pauseDown);
        // Held is still held; only the press is spent.
        EXPECT_TRUE(r.input.getKey("Escape"));
        EXPECT_TRUE(r.input.getButton("Pause"));
        // Held on, it stays spent; let go, its release is not heard either.
        r.frame();
        // The mark outlasts the frame in which consume was called, so a later reader in a held
        // stretch cannot take the same press again.
        EXPECT_TRUE(r.input.consumed(Input::keyButton("Escape")));
        // P is let go in both cases, even where it was never down, which leaves nothing held
        // before the fresh press below.
        r.frame({key(SDLK_ESCAPE, false), key(SDLK_p, false)});
        EXPECT_FALSE(r.input.getKeyUp("Escape"));
        EXPECT_FALSE(r.input.getButtonUp("Cancel"));
        // The next press is a fresh one.
        r.frame({key(SDLK_ESCAPE, true)});
        EXPECT_TRUE(r.input.getKeyDown("Escape"));
        EXPECT_TRUE(r.input.getButtonDown("Cancel"));
    }
}

TEST(UsedPresses, APadButtonUsedUpTakesItsBoundButtonsAndScriptedHoldsWorkTheSame) {
    Rig r;
    r.frame({padButton(4, SDL_CONTROLLER_BUTTON_START, true)});
    ASSERT_TRUE(r.input.getButtonDown("Submit"));
    r.input.consume(Input::padButton(0, "Start"));
    EXPECT_FALSE(r.input.getButtonDown("Submit"));
    EXPECT_FALSE(r.input.getButtonDown("Pause"));
    // A name nothing holds cannot be used up.
    r.input.consume(Input::keyButton("Q"));
    EXPECT_FALSE(r.input.consumed(Input::keyButton("Q")));

    // Headless, a scenario's key is the key alone.
    Input headless;
    // The hold of 0.05 outlasts the first frame at 1/60, about 0.017, so the key is still down
    // when it is read.
    headless.holdButton(Input::keyButton("Space"), 0.05);
    headless.beginFrame(1.0 / 60);
    ASSERT_TRUE(headless.getKeyDown("Space"));
    headless.consume(Input::keyButton("Space"));
    EXPECT_FALSE(headless.getKeyDown("Space"));
}

// Pad 7's event comes first, yet pad 3 becomes number 0 and pad 7 number 1, since the numbers
// follow the ids and not the order of events.
TEST(PadNames, EachPadHasItsOwnNumberedButtonsAndAxes) {
    Rig r;
    // Pads are numbered in the order they came (SDL's ids only grow).
    r.frame({padButton(7, SDL_CONTROLLER_BUTTON_A, true), padButton(3, SDL_CONTROLLER_BUTTON_DPAD_UP, true),
             padAxis(3, SDL_CONTROLLER_AXIS_LEFTY, -32767), padAxis(7, SDL_CONTROLLER_AXIS_RIGHTX, 6000)});
    EXPECT_TRUE(r.input.getPadButton(0, "DPadUp"));
    EXPECT_TRUE(r.input.getPadButtonDown(1, "A"));
    EXPECT_FALSE(r.input.getPadButton(0, "A"));
    EXPECT_NEAR(r.input.getPadAxis(0, "LeftY"), 1.0f, 1e-3f) << "pushed up reads positive";
    // 6000 of 32767 is about 0.18 of full travel, and the reading must be exactly zero, not merely
    // small.
    EXPECT_EQ(r.input.getPadAxis(1, "RightX"), 0.0f) << "inside the dead zone";
    // Pulling out pad 0 lets go of its names; the other pad becomes pad 0.
    r.frame({padRemoved(3)});
    // A was never let go on this pad, so the hold moves with it from number 1 to number 0.
    EXPECT_TRUE(r.input.getPadButton(0, "A"));
    EXPECT_FALSE(r.input.getPadButton(0, "DPadUp"));
    EXPECT_FALSE(r.input.getPadButton(1, "A"));
    EXPECT_EQ(r.input.getPadAxis(0, "LeftY"), 0.0f);
    r.frame({padRemoved(7)});
    // No button-up event was sent for A; the removal alone has to end the hold.
    EXPECT_FALSE(r.input.getPadButton(0, "A"));
}

// docs/controls.md names every button and axis a scenario file can hold.
TEST(PadNames, TheControlsDocumentListsEveryOne) {
    std::ifstream in(MECHDRIVE_DOCS_DIR "/controls.md");
    ASSERT_TRUE(in) << "cannot read controls.md";
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const size_t section = doc.find("## Gamepads by name");
    // Stops here if the heading is gone, because substr throws when its start is npos.
    ASSERT_NE(section, std::string::npos);
    // Cuts from the heading to the next one of the same level. If this is the last section, find
    // gives npos and the huge length is clamped to the end of the text.
    const std::string names = doc.substr(section, doc.find("\n## ", section + 1) - section);
    // Stops before MISC1, so the buttons SDL numbers from that one on need no entry in the
    // document.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MISC1; ++b) {
        const std::string name = padButtonName(static_cast<SDL_GameControllerButton>(b));
        ASSERT_FALSE(name.empty()) << "button " << b;
        // The backticks make it a whole-name match; a bare A would be found inside almost any
        // word.
        EXPECT_NE(names.find("`" + name + "`"), std::string::npos) << name;
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const std::string name = padAxisName(static_cast<SDL_GameControllerAxis>(a));
        ASSERT_FALSE(name.empty()) << "axis " << a;
        EXPECT_NE(names.find("`" + name + "`"), std::string::npos) << name;
    }
}
