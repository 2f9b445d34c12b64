/*
 * Checks how SDL events turn into the keys, axes, buttons, pointer and touches that game code
 * reads. The tests build events by hand and give them to InputDevices::handleEvent; apply then
 * writes the device state into an Input, and beginFrame opens the frame whose values are checked.
 * Rig runs these steps in that order on a clock of its own. One gamepad test also needs SDL's
 * controller subsystem and skips itself where that cannot start.
 */
#include <gtest/gtest.h>

#include "platform/input/devices.h"
#include "platform/log.h"

using namespace platform;

namespace {

// Fills in the keycode and not the scancode, so the mapping under test has to go by keycode.
SDL_Event key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

// x and y are window units from the top-left, as SDL gives them; tests that care only about the
// button leave them at 0.
SDL_Event mouseButton(Uint8 button, bool down, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// x and y are fractions of the window from its top-left, not pixels: in Rig's 800 x 600 window,
// 0.25 and 0.5 mean 200 across and 300 down.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Devices write, then the engine's frame starts: what game code sees.
struct Rig {
    InputDevices devices;
    Input input;
    double now = 0;
    Rig() {
        // Touches come as fractions and y is turned round, so the devices need a size before the
        // first event.
        devices.setWindowSize(800, 600);
    }
    // Runs one frame of 1/60 s. The events must go in before apply, and apply before beginFrame,
    // or the values read afterwards would lag behind the events. Called without events it lets
    // time pass while held keys, buttons and fingers stay as they were.
    void frame(std::initializer_list<SDL_Event> events = {}) {
        for (const auto& e : events) devices.handleEvent(e);
        devices.apply(input);
        input.beginFrame(now += 1.0 / 60);
    }
};

}  // namespace

TEST(Keys, HaveTheNamesGameCodeAsksFor) {
    // The last pair is a key without a name: it gives an empty string.
    const std::pair<SDL_Keycode, const char*> names[] = {
        {SDLK_r, "R"}, {SDLK_f, "F"}, {SDLK_j, "J"}, {SDLK_l, "L"}, {SDLK_KP_4, "Keypad4"}, {SDLK_KP_6, "Keypad6"},
        {SDLK_KP_0, "Keypad0"}, {SDLK_SPACE, "Space"}, {SDLK_UP, "UpArrow"}, {SDLK_F11, "F11"}, {SDLK_7, "7"},
        {SDLK_LSHIFT, "LeftShift"}, {SDLK_CAPSLOCK, ""}};
    for (const auto& [code, name] : names) EXPECT_EQ(keyName(code), name);
}

TEST(Keys, DownHeldAndUpEdgesLastOneFrame) {
    Rig r;
    r.frame({key(SDLK_r, true)});
    EXPECT_TRUE(r.input.getKeyDown("R"));
    EXPECT_TRUE(r.input.getKey("R"));
    // No event comes in here, yet R stays held, because the devices remember it until its release;
    // only the down edge is gone.
    r.frame();
    EXPECT_FALSE(r.input.getKeyDown("R"));
    EXPECT_TRUE(r.input.getKey("R"));
    r.frame({key(SDLK_r, false)});
    EXPECT_TRUE(r.input.getKeyUp("R"));
    EXPECT_FALSE(r.input.getKey("R"));
    r.frame();
    EXPECT_FALSE(r.input.getKeyUp("R"));
}

TEST(Axes, KeyboardStickAndOnScreenControlsFeedTheSameAxes) {
    struct Case {
        std::vector<SDL_Keycode> keys;
        float horizontal, vertical;
    };
    // Opposite keys cancel out, so A with D gives -1 + 1 = 0, while W with the right arrow drives
    // both axes at once.
    const Case cases[] = {{{SDLK_d}, 1, 0},        {{SDLK_LEFT}, -1, 0},          {{SDLK_w}, 0, 1},
                          {{SDLK_DOWN}, 0, -1},    {{SDLK_a, SDLK_d}, 0, 0},      {{SDLK_w, SDLK_RIGHT}, 1, 1}};
    for (const auto& c : cases) {
        Rig r;
        // frame() takes a braced list, which a vector does not convert to, so the events go to the
        // devices directly.
        for (auto k : c.keys) r.devices.handleEvent(key(k, true));
        r.frame();
        EXPECT_EQ(r.input.getAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(r.input.getAxis("Vertical"), c.vertical);
    }
    // A fresh rig holds no keys, so the stick is the only source at first.
    Rig r;
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    stick.caxis.value = -16384;  // half up (SDL's y grows downwards)
    r.frame({stick});
    // -16384 / 32767 is about -0.5, and the sign is turned so that up is positive. Outside the
    // dead zone the value is passed on unstretched; rescaling the rest of the range would give
    // less than 0.5 here.
    EXPECT_NEAR(r.input.getAxis("Vertical"), 0.5f, 1e-3f);
    stick.caxis.value = -3000;  // inside the dead zone
    r.frame({stick});
    EXPECT_EQ(r.input.getAxis("Vertical"), 0.0f);
    // The stick still rests inside the dead zone, so this on-screen value stands alone.
    r.input.setVirtualAxis("Vertical", -0.75f);
    r.frame();
    EXPECT_EQ(r.input.getAxis("Vertical"), -0.75f);
    r.frame({key(SDLK_w, true)});  // the strongest source wins
    // Strongest means the largest size whatever the sign: W's 1.0 beats the on-screen -0.75, where
    // a sum would give 0.25.
    EXPECT_EQ(r.input.getAxis("Vertical"), 1.0f);
}

TEST(Mouse, MotionButtonsAndPositionWithYUp) {
    Rig r;
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 150;
    move.motion.xrel = 5;
    move.motion.yrel = 3;  // downwards on screen
    r.frame({move});
    // Each pixel is worth 0.1 of the axis, so 5 pixels give 0.5 and 3 downwards give -0.3. The
    // position is measured from the bottom: 600 - 150 = 450.
    EXPECT_NEAR(r.input.getAxis("Mouse X"), 0.5f, 1e-5f);
    EXPECT_NEAR(r.input.getAxis("Mouse Y"), -0.3f, 1e-5f);
    EXPECT_EQ(r.input.mousePosition(), glm::vec2(100, 450));
    // Motion counts for a single frame; without a new event the axis drops back to 0.
    r.frame();
    EXPECT_EQ(r.input.getAxis("Mouse X"), 0.0f);
    // A fast swipe turns the camera further, not just as far as a slow one.
    move.motion.xrel = 40;
    r.frame({move});
    // 40 pixels give 4.0: unlike keys and sticks, the mouse axis is not held to the range -1..1.
    EXPECT_NEAR(r.input.getAxis("Mouse X"), 4.0f, 1e-5f);
    r.frame({mouseButton(SDL_BUTTON_LEFT, true, 10, 20)});
    EXPECT_TRUE(r.input.getMouseButtonDown(0));
    EXPECT_TRUE(r.input.getButton("Fire1"));
    // Both changes arrive in one frame and each button keeps its own edge. SDL numbers left and
    // right 1 and 3, while Input numbers them 0 and 1.
    r.frame({mouseButton(SDL_BUTTON_LEFT, false), mouseButton(SDL_BUTTON_RIGHT, true)});
    EXPECT_TRUE(r.input.getMouseButtonUp(0));
    EXPECT_TRUE(r.input.getMouseButton(1));
    EXPECT_TRUE(r.input.getButton("Fire2"));
    EXPECT_FALSE(r.input.getButton("Fire1"));
}

TEST(Mouse, APressThatLandsOnTheUiFiresNothing) {
    Rig r;
    // The press goes in by hand so that setPressOnUi can follow it and still come before the apply
    // inside frame().
    r.devices.handleEvent(mouseButton(SDL_BUTTON_LEFT, true));
    r.devices.setPressOnUi(true);
    r.frame();
    // Only the Fire1 binding is held back; the mouse button itself still reads as down.
    EXPECT_TRUE(r.input.getMouseButton(0));
    EXPECT_FALSE(r.input.getButton("Fire1"));
    // Nothing calls setPressOnUi(false): the mark has to be gone by itself once the button is
    // released and pressed again.
    r.frame({mouseButton(SDL_BUTTON_LEFT, false)});
    r.frame({mouseButton(SDL_BUTTON_LEFT, true)});  // the next press is the game's again
    EXPECT_TRUE(r.input.getButton("Fire1"));
}

TEST(Buttons, BindingsCoverKeysPadsAndOnScreenButtons) {
    Rig r;
    r.frame({key(SDLK_e, true)});
    EXPECT_TRUE(r.input.getButtonDown("FireMissile"));
    // One key comes up in the same frame as another goes down, and each binding follows its own
    // key.
    r.frame({key(SDLK_e, false), key(SDLK_SPACE, true)});
    EXPECT_FALSE(r.input.getButton("FireMissile"));
    EXPECT_TRUE(r.input.getButton("Jump"));
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_X;
    r.frame({pad});
    EXPECT_TRUE(r.input.getButton("Fire3"));
    SDL_Event trigger{};
    trigger.type = SDL_CONTROLLERAXISMOTION;
    trigger.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    trigger.caxis.value = 30000;
    r.frame({trigger});
    EXPECT_TRUE(r.input.getButton("Fire1"));
    // This goes straight into Input, past the devices, and still gets its down edge when the next
    // frame begins.
    r.input.setVirtualButton("Fire2", true);
    r.frame();
    EXPECT_TRUE(r.input.getButtonDown("Fire2"));
}

TEST(Touch, PhasesRunBeganMovedStationaryEnded) {
    Rig r;
    r.frame({finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f)});
    ASSERT_EQ(r.input.touchCount(), 1);
    EXPECT_EQ(r.input.getTouch(0).phase, TouchPhase::Began);
    // 0.25 of 800 is 200, and half of 600 is 300 whether counted from the top or the bottom.
    EXPECT_EQ(r.input.getTouch(0).position, glm::vec2(200, 300));
    r.frame({finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f)});
    EXPECT_EQ(r.input.getTouch(0).phase, TouchPhase::Moved);
    // The delta is in pixels with y up: x goes from 200 to 400, and y from 300 to 450.
    EXPECT_EQ(r.input.getTouch(0).deltaPosition, glm::vec2(200, 150));  // right and up
    r.frame({finger(SDL_FINGERDOWN, 78, 0.9f, 0.9f)});
    ASSERT_EQ(r.input.touchCount(), 2);
    // A finger without an event in this frame turns Stationary; it needs no event of its own to
    // leave Moved.
    EXPECT_EQ(r.input.getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(r.input.getTouch(1).phase, TouchPhase::Began);
    EXPECT_NE(r.input.getTouch(0).fingerId, r.input.getTouch(1).fingerId);
    r.frame({finger(SDL_FINGERUP, 77, 0.5f, 0.25f)});
    EXPECT_EQ(r.input.getTouch(0).phase, TouchPhase::Ended);
    // The ended touch stays readable for one frame and leaves in this one. Finger 78 then slides
    // from index 1 to 0, so code that follows a finger must go by fingerId and not by index. Its
    // place is 0.9 * 800 = 720 and 600 - 540 = 60.
    r.frame();
    ASSERT_EQ(r.input.touchCount(), 1);
    EXPECT_EQ(r.input.getTouch(0).position, glm::vec2(720, 60));
}

TEST(Links, OnlyHttpsAddressesGoToTheDesktop) {
    // The scheme has to be https in lower case, with something after the slashes and no space in
    // it; an empty string is refused too.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy", true}, {"http://example.org", false},  {"file:///etc/passwd", false},
        {"https://", false},                   {"javascript:alert(1)", false}, {"https://a b", false},
        {"HTTPS://example.org", false},        {"", false}};
    for (const auto& [url, ok] : cases) EXPECT_EQ(isOpenableLink(url), ok) << url;
    Log::clearRecent();
    // A refusal returns false and leaves the address in the log.
    EXPECT_FALSE(openLinkOnDesktop("http://example.org"));
    EXPECT_TRUE(Log::contains("refused to open \"http://example.org\""));
}

TEST(Pointer, MapsThroughTheWindowAndDrawableSizes) {
    struct Case {
        glm::ivec2 window, drawable;
        glm::vec2 point, ui, input;  // the UI's pixels from the top-left, Input's from the bottom-left
    };
    // Each direction has its own factor, drawable size over window size. In the second row that is
    // 1600 / 800 = 2, so (100, 150) becomes (200, 300), and from the bottom 1200 - 300 = 900. In
    // the fourth row x doubles while y keeps its value, and 500 - 100 = 400.
    const Case cases[] = {
        {{800, 600}, {800, 600}, {100, 150}, {100, 150}, {100, 450}},
        {{800, 600}, {1600, 1200}, {100, 150}, {200, 300}, {200, 900}},      // HiDPI, twice the pixels
        {{1280, 720}, {1920, 1080}, {640, 360}, {960, 540}, {960, 540}},     // 150 % scaling
        {{1000, 500}, {2000, 500}, {10, 100}, {20, 100}, {20, 400}},         // scaled one way only
        {{800, 600}, {1600, 1200}, {0, 0}, {0, 0}, {0, 1200}},               // top-left corner
        {{800, 600}, {1600, 1200}, {800, 600}, {1600, 1200}, {1600, 0}},     // bottom-right corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y << " drawn at " << c.drawable.x << "x" << c.drawable.y
                                        << ", point " << c.point.x << "," << c.point.y);
        const WindowScale scale{c.window, c.drawable};
        EXPECT_EQ(scale.toPixels(c.point), c.ui);
        EXPECT_EQ(scale.toPixelsFromBottom(c.point), c.input);

        Rig r;
        // Replaces the 800 x 600 set by Rig; it has to come before the events that are to be
        // mapped with it.
        r.devices.setWindowScale(scale);
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        // The points are whole numbers, so the cast to SDL's integer type loses nothing.
        move.motion.x = static_cast<Sint32>(c.point.x);
        move.motion.y = static_cast<Sint32>(c.point.y);
        r.frame({move});
        EXPECT_EQ(r.input.mousePosition(), c.input);
        // A press carries a position of its own, which must map to the same pixel as the motion
        // did.
        r.frame({mouseButton(SDL_BUTTON_LEFT, true, static_cast<int>(c.point.x), static_cast<int>(c.point.y))});
        EXPECT_EQ(r.input.mousePosition(), c.input);
        // Touches arrive as fractions of the window and land on the same pixels.
        r.frame({finger(SDL_FINGERDOWN, 5, c.point.x / static_cast<float>(c.window.x), c.point.y / static_cast<float>(c.window.y))});
        ASSERT_EQ(r.input.touchCount(), 1);
        EXPECT_EQ(r.input.getTouch(0).position, c.input);
    }
}

namespace {

// The value is SDL's raw one, up to 32767, with right and down positive. pad is the instance id
// that keeps one pad's state apart from another's.
SDL_Event padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event padButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// For a removal, which holds the instance id; for an added pad SDL puts the device index there.
SDL_Event padRemoved(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

}  // namespace

TEST(Gamepads, EachKeepsItsOwnSticksAndButtons) {
    Rig r;
    // Neither pad was announced by an added event; their state is kept under the id that comes
    // with each event.
    r.frame({padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 16384), padButton(2, SDL_CONTROLLER_BUTTON_A, true),
             padButton(1, SDL_CONTROLLER_BUTTON_X, true), padButton(2, SDL_CONTROLLER_BUTTON_X, true)});
    EXPECT_NEAR(r.input.getAxis("Horizontal"), 0.5f, 1e-3f);
    EXPECT_TRUE(r.input.getButton("Jump"));
    EXPECT_TRUE(r.input.getButton("Fire3"));
    // One pad letting go of a button the other holds leaves it held.
    r.frame({padButton(2, SDL_CONTROLLER_BUTTON_X, false)});
    EXPECT_TRUE(r.input.getButton("Fire3"));
    // The strongest stick of all the pads wins; a stick at rest does not cancel another.
    r.frame({padAxis(2, SDL_CONTROLLER_AXIS_LEFTX, -29491)});
    // -29491 / 32767 is about -0.9, which outweighs the other pad's 0.5; adding the two would give
    // -0.4.
    EXPECT_NEAR(r.input.getAxis("Horizontal"), -0.9f, 1e-3f);
    r.frame({padAxis(2, SDL_CONTROLLER_AXIS_LEFTX, 0)});
    EXPECT_NEAR(r.input.getAxis("Horizontal"), 0.5f, 1e-3f);

    // Pulling out pad 1 lets go of its stick and X, and nothing of pad 2's.
    r.frame({padAxis(2, SDL_CONTROLLER_AXIS_RIGHTY, -32767), padRemoved(1)});
    EXPECT_EQ(r.input.getAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(r.input.getButtonUp("Fire3"));
    EXPECT_TRUE(r.input.getButton("Jump"));
    // Jump was held all along by pad 2, so dropping pad 1 must not make it look newly pressed.
    EXPECT_FALSE(r.input.getButtonDown("Jump"));
    // The right stick feeds the same axes as the mouse; pushed up it is negative in SDL and
    // positive here.
    EXPECT_NEAR(r.input.getAxis("Mouse Y"), 1.0f, 1e-3f);
    // A removal of a pad never heard of changes nothing.
    r.frame({padRemoved(9)});
    EXPECT_TRUE(r.input.getButton("Jump"));
    EXPECT_NEAR(r.input.getAxis("Mouse Y"), 1.0f, 1e-3f);
    r.frame({padRemoved(2)});
    // Pulling out a pad counts as letting go, so game code gets the up edge as well.
    EXPECT_TRUE(r.input.getButtonUp("Jump"));
    EXPECT_EQ(r.input.getAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(r.devices.gamepadCount(), 0);
}

// SDL's virtual controller stands in for one plugged in while the game runs.
TEST(Gamepads, APadPluggedInMidGameWorksAtOnce) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no game controller support: " << SDL_GetError();
    // The destructor runs on each way out, the skips and failed asserts included. It stands before
    // Rig because locals are destroyed in reverse order: the devices must be gone before the
    // subsystem shuts down.
    struct Quit {
        ~Quit() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
    } quit;
    Rig r;
    r.frame();
    EXPECT_EQ(r.devices.gamepadCount(), 0);
    EXPECT_FALSE(r.devices.rumble(0.5f, 10));
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    if (!SDL_IsGameController(index)) {
        // Detached before the skip, so that no virtual pad is left over for later tests.
        SDL_JoystickDetachVirtual(index);
        GTEST_SKIP() << "this SDL does not treat its virtual joystick as a controller";
    }
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // An added event carries the device index, not the instance id.
    added.cdevice.which = index;
    r.frame({added, added});  // SDL may tell of one pad twice
    EXPECT_EQ(r.devices.gamepadCount(), 1);
    EXPECT_TRUE(r.devices.rumble(0.5f, 10));
    // The id has to be fetched while the pad is attached, since the index means nothing once it is
    // detached.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    r.frame({padButton(id, SDL_CONTROLLER_BUTTON_A, true)});
    EXPECT_TRUE(r.input.getButtonDown("Jump"));
    SDL_JoystickDetachVirtual(index);
    // No SDL event loop runs here, so the removal is handed in by hand.
    r.frame({padRemoved(id)});
    EXPECT_EQ(r.devices.gamepadCount(), 0);
    EXPECT_TRUE(r.input.getButtonUp("Jump"));
}

// Flying, pausing, changing form and shooting, from the keyboard and a pad:
// each case holds its events for one frame and reads one axis or button.
TEST(Bindings, FlightPauseTransformAndFireFromKeysAndPads) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        // Each case sets one of axis and button and leaves the other null, which skips its checks.
        const char* axis;      // read this axis, or
        float value;
        const char* button;    // this button held
    };
    // Some keys feed two bindings at once: Q is both Yaw -1 and SwitchGun, and E is Yaw +1 here
    // and FireMissile in the test of the buttons. A changed binding must leave the other one in
    // place.
    const Case cases[] = {
        {"R opens the throttle", {key(SDLK_r, true)}, "Throttle", 1.0f, nullptr},
        {"F closes it", {key(SDLK_f, true)}, "Throttle", -1.0f, nullptr},
        {"right trigger opens it", {padAxis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)}, "Throttle", 1.0f, nullptr},
        {"left trigger closes it", {padAxis(3, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)}, "Throttle", -1.0f, nullptr},
        {"E yaws right", {key(SDLK_e, true)}, "Yaw", 1.0f, nullptr},
        {"Q yaws left", {key(SDLK_q, true)}, "Yaw", -1.0f, nullptr},
        {"the cross yaws left", {padButton(3, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)}, "Yaw", -1.0f, nullptr},
        {"Escape pauses", {key(SDLK_ESCAPE, true)}, nullptr, 0.0f, "Pause"},
        {"P pauses", {key(SDLK_p, true)}, nullptr, 0.0f, "Pause"},
        {"Start pauses", {padButton(3, SDL_CONTROLLER_BUTTON_START, true)}, nullptr, 0.0f, "Pause"},
        {"T changes form", {key(SDLK_t, true)}, nullptr, 0.0f, "Transform"},
        {"Y changes form", {padButton(3, SDL_CONTROLLER_BUTTON_Y, true)}, nullptr, 0.0f, "Transform"},
        {"X shoots", {padButton(3, SDL_CONTROLLER_BUTTON_X, true)}, nullptr, 0.0f, "Fire1"},
        {"Q draws and changes the robot's gun", {key(SDLK_q, true)}, nullptr, 0.0f, "SwitchGun"},
        {"the left shoulder does too", {padButton(3, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true)}, nullptr, 0.0f,
         "SwitchGun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        // An empty frame first shows that the input starts at rest and gives the down edge below a
        // frame to differ from.
        r.frame();
        if (c.axis) {
            EXPECT_EQ(r.input.getAxis(c.axis), 0.0f);
        }
        if (c.button) {
            EXPECT_FALSE(r.input.getButton(c.button));
        }
        for (const auto& e : c.events) r.devices.handleEvent(e);
        r.frame();
        if (c.axis) {
            EXPECT_NEAR(r.input.getAxis(c.axis), c.value, 1e-3f);
        }
        if (c.button) {
            EXPECT_TRUE(r.input.getButtonDown(c.button));
        }
    }
}
