/*
 * Events change stored state as they arrive, and apply() turns that state into one frame's values
 * for Input. Keys and mouse buttons share one map of held flags, pads keep raw axes and buttons
 * per SDL instance id, and fingers wait in a list until they have been reported. apply() merges
 * real, scripted and on-screen values, picks the strongest for each axis, ors them for each bound
 * button, then clears what belongs to a single frame: mouse motion, finger flags and ended
 * fingers. The link, clipboard and rumble helpers stand apart from that path.
 */
#include "platform/input/devices.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/log.h"

namespace platform {

// The range tests rely on SDL giving letters, digits, F1 to F12 and keypad 1 to 9 consecutive
// codes, so an offset from the first one yields the name: SDLK_KP_4 is 3 past SDLK_KP_1 and
// becomes "Keypad4". Keypad 0 comes after keypad 9 in SDL's order, so it needs its own case. The
// empty result tells handleEvent to drop the key.
std::string keyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + (key - SDLK_F1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return "Keypad" + std::to_string(1 + (key - SDLK_KP_1));
    switch (key) {
        case SDLK_KP_0: return "Keypad0";
        case SDLK_KP_ENTER: return "KeypadEnter";
        case SDLK_KP_PLUS: return "KeypadPlus";
        case SDLK_KP_MINUS: return "KeypadMinus";
        case SDLK_SPACE: return "Space";
        case SDLK_RETURN: return "Return";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_TAB: return "Tab";
        case SDLK_BACKSPACE: return "Backspace";
        case SDLK_UP: return "UpArrow";
        case SDLK_DOWN: return "DownArrow";
        case SDLK_LEFT: return "LeftArrow";
        case SDLK_RIGHT: return "RightArrow";
        case SDLK_LSHIFT: return "LeftShift";
        case SDLK_RSHIFT: return "RightShift";
        case SDLK_LCTRL: return "LeftControl";
        case SDLK_RCTRL: return "RightControl";
        case SDLK_LALT: return "LeftAlt";
        case SDLK_RALT: return "RightAlt";
        case SDLK_COMMA: return "Comma";
        case SDLK_PERIOD: return "Period";
        case SDLK_MINUS: return "Minus";
        case SDLK_EQUALS: return "Equals";
        default: return {};
    }
}

// An empty name marks a button that writePads must skip. The names become the tail of reserved
// names such as "pad 0 A", so renaming one breaks whoever reads it by that name.
std::string padButtonName(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "A";
        case SDL_CONTROLLER_BUTTON_B: return "B";
        case SDL_CONTROLLER_BUTTON_X: return "X";
        case SDL_CONTROLLER_BUTTON_Y: return "Y";
        case SDL_CONTROLLER_BUTTON_BACK: return "Back";
        case SDL_CONTROLLER_BUTTON_GUIDE: return "Guide";
        case SDL_CONTROLLER_BUTTON_START: return "Start";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "LeftStick";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "RightStick";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LeftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RightShoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "DPadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "DPadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "DPadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "DPadRight";
        default: return {};
    }
}

std::string padAxisName(SDL_GameControllerAxis axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return "LeftX";
        case SDL_CONTROLLER_AXIS_LEFTY: return "LeftY";
        case SDL_CONTROLLER_AXIS_RIGHTX: return "RightX";
        case SDL_CONTROLLER_AXIS_RIGHTY: return "RightY";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "LeftTrigger";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "RightTrigger";
        default: return {};
    }
}

// ---- devices -------------------------------------------------------------------------

InputDevices::InputDevices() {
    // Keys are listed by bare name while mouse buttons already carry their reserved "mouse N"
    // name; apply() tells the two apart by that prefix. One input may serve several bindings: pad
    // X holds both Fire1 and Fire3, Escape both Cancel and Pause, and Start both Submit and Pause.
    m_bindings = {
        {"Fire1", {Input::mouseButton(0), "LeftControl"}, {SDL_CONTROLLER_BUTTON_X}, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
        {"Fire2", {Input::mouseButton(1), "LeftAlt"}, {SDL_CONTROLLER_BUTTON_B}, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
        {"Fire3", {Input::mouseButton(2), "LeftShift"}, {SDL_CONTROLLER_BUTTON_X}, SDL_CONTROLLER_AXIS_INVALID},
        {"FireMissile", {"E"}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}, SDL_CONTROLLER_AXIS_INVALID},
        {"Jump", {"Space"}, {SDL_CONTROLLER_BUTTON_A}, SDL_CONTROLLER_AXIS_INVALID},
        {"Submit", {"Return", "KeypadEnter"}, {SDL_CONTROLLER_BUTTON_START}, SDL_CONTROLLER_AXIS_INVALID},
        {"Cancel", {"Escape"}, {SDL_CONTROLLER_BUTTON_BACK}, SDL_CONTROLLER_AXIS_INVALID},
        {"Pause", {"Escape", "P"}, {SDL_CONTROLLER_BUTTON_START}, SDL_CONTROLLER_AXIS_INVALID},
        {"Transform", {"T"}, {SDL_CONTROLLER_BUTTON_Y}, SDL_CONTROLLER_AXIS_INVALID},
        {"SwitchGun", {"Q"}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, SDL_CONTROLLER_AXIS_INVALID},
    };
}

// A pad known just from its events has a null controller, so there is nothing to close for it.
InputDevices::~InputDevices() {
    for (auto& [id, pad] : m_pads) {
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    }
}

// Scales by the ratio of drawable to window. With a 1280x720 window and a 2560x1440 drawable,
// point (640, 360) becomes pixel (1280, 720). The window size is raised to at least 1 because the
// fields are public and a zero would divide by zero.
glm::vec2 WindowScale::toPixels(glm::vec2 points) const {
    const glm::vec2 w = glm::max(glm::vec2(window), glm::vec2(1.0f));
    return points * glm::vec2(drawable) / w;
}

// The flip comes after scaling, since the height it subtracts from is in drawable pixels. With a
// drawable twice the window's size and 1440 high, a point at y 100 becomes 200 from the top and
// 1240 from the bottom.
glm::vec2 WindowScale::toPixelsFromBottom(glm::vec2 points) const {
    const glm::vec2 p = toPixels(points);
    return {p.x, static_cast<float>(drawable.y) - p.y};
}

void InputDevices::setWindowSize(int width, int height) { setWindowScale({{width, height}, {width, height}}); }

// Both sizes are kept at 1 or more, so a window reported as 0x0 cannot lead to a division by zero.
// Fingers are scaled when their event arrives and the mouse when apply() runs, so a new scale
// reaches a resting finger only with its next event.
void InputDevices::setWindowScale(WindowScale scale) {
    m_scale.window = glm::max(scale.window, glm::ivec2(1));
    m_scale.drawable = glm::max(scale.drawable, glm::ivec2(1));
}

// Counts opened controllers, not map entries, because an axis or button event can create an entry
// that has no controller.
int InputDevices::gamepadCount() const {
    return static_cast<int>(std::count_if(m_pads.begin(), m_pads.end(), [](const auto& kv) { return kv.second.controller != nullptr; }));
}

// Answers for mouse buttons too, under names such as "mouse 0", since they live in the same map. A
// name not seen yet reads as not held and is not added. Scripted keys are left out; apply() adds
// those itself.
bool InputDevices::keyHeld(std::string_view name) const {
    const auto it = m_keys.find(name);
    return it != m_keys.end() && it->second;
}

void InputDevices::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::string name = keyName(e.key.keysym.sym);
            // Key repeats arrive as further SDL_KEYDOWN events and just store true again. A
            // released key stays in the map as false, which lets apply() write the release to
            // Input.
            if (!name.empty()) m_keys[name] = e.type == SDL_KEYDOWN;
            break;
        }
        case SDL_MOUSEMOTION:
            m_mouse = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            // Relative motion adds up because several motion events can arrive before one apply(),
            // which uses the sum and resets it.
            m_mouseMotion += glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL numbers left, middle, right; we number left, right, middle.
            const int index = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                            : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            m_mouse = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            // Buttons other than these three get index -1: they still update the pointer position
            // but set no held state.
            if (index >= 0) m_keys[Input::mouseButton(index)] = e.type == SDL_MOUSEBUTTONDOWN;
            break;
        }
        case SDL_FINGERDOWN: {
            // SDL gives finger positions as fractions of the window from 0 to 1, so they are
            // multiplied by the drawable size. On a 1280x720 drawable, (0.5, 0.25) is pixel (640,
            // 180) from the top-left.
            const glm::vec2 p = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(m_scale.drawable);
            const int id = m_nextFinger++;
            // SDL may use a finger id again after the finger lifts, so each landing gets a fresh
            // number of our own and this map leads from SDL's id to it while the finger is down.
            m_fingerIds[e.tfinger.fingerId] = id;
            m_fingers.push_back({id, p, p, true, false, false});
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto it = m_fingerIds.find(e.tfinger.fingerId);
            if (it == m_fingerIds.end()) break;
            for (auto& f : m_fingers) {
                if (f.id != it->second) continue;
                f.position = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(m_scale.drawable);
                // The flag sticks until apply() clears it, so a finger that moves and comes back
                // to where it was between two frames still counts as moved.
                f.moved = f.moved || f.position != f.previous;
                if (e.type == SDL_FINGERUP) f.ended = true;
            }
            // Just the id mapping goes here. The Finger itself stays in m_fingers, marked ended,
            // until apply() has reported it as Ended.
            if (e.type == SDL_FINGERUP) m_fingerIds.erase(it);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index here; every later event names the pad by its instance id.
            if (SDL_GameController* opened = SDL_GameControllerOpen(e.cdevice.which)) {
                // The entry may already exist without a controller if one of the pad's other
                // events came first; it then keeps the axes and buttons gathered so far and gains
                // the controller.
                Pad& pad = m_pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(opened))];
                if (pad.controller) {
                    SDL_GameControllerClose(opened);  // told twice about one pad: keep one reference
                    break;
                }
                pad.controller = opened;
                const char* name = SDL_GameControllerName(opened);
                Log::info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal `which` is the instance id, the key of m_pads. Erasing the entry drops
            // its axes and buttons, so a stick held while the pad is pulled out stops counting in
            // the next apply().
            if (auto it = m_pads.find(e.cdevice.which); it != m_pads.end()) {
                if (it->second.controller) {
                    SDL_GameControllerClose(it->second.controller);
                    Log::info("gamepad disconnected");
                }
                m_pads.erase(it);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // The raw range is -32768 to 32767, so full negative comes out slightly below -1;
            // readers clamp it. An event from an unknown pad creates its entry here, with no
            // controller.
            m_pads[e.caxis.which].axes[e.caxis.axis] = static_cast<float>(e.caxis.value) / 32767.0f;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            m_pads[e.cbutton.which].buttons[e.cbutton.button] = e.type == SDL_CONTROLLERBUTTONDOWN;
            break;
        default: break;
    }
}

void InputDevices::apply(Input& input) {
    // A scenario's keys, pad and mouse go through the same mapping as the
    // real ones: a scripted pad is pad 0, its sticks written up-positive.
    // Scripted motion moves the pointer as well, as a real mouse does.
    const glm::vec2 scriptedMotion = input.takeScriptedMouseMotion();
    // Scripted motion is added before any axis is computed, so it drives "Mouse X" and "Mouse Y"
    // in this same frame.
    m_mouseMotion += scriptedMotion;
    m_mouse += scriptedMotion;
    auto scriptedAxis = [&](int axis) {
        const auto a = static_cast<SDL_GameControllerAxis>(axis);
        const float v = input.scriptedPad(padAxisName(a));
        // Scripted sticks are up-positive while SDL's are down-positive, so Y is turned to SDL's
        // sense here and back by the callers of pad(). A scripted LeftY of 1 becomes -1, and
        // "Vertical" ends up at +1.
        return a == SDL_CONTROLLER_AXIS_LEFTY || a == SDL_CONTROLLER_AXIS_RIGHTY ? -v : v;
    };
    // With several pads the strongest stick wins, as with every other device.
    auto pad = [&](int axis) {
        float best = 0.0f;
        for (const auto& [id, p] : m_pads) {
            const auto it = p.axes.find(axis);
            const float v = it == p.axes.end() ? 0.0f : std::clamp(it->second, -1.0f, 1.0f);
            // Values inside the dead zone count as zero, and those outside pass unscaled: with the
            // default 0.2, a stick at 0.19 gives 0 and one at 0.25 gives 0.25. On equal strength
            // the earlier pad keeps its value.
            if (std::abs(v) >= stickDeadZone && std::abs(v) > std::abs(best)) best = v;
        }
        if (const float v = scriptedAxis(axis); std::abs(v) >= stickDeadZone && std::abs(v) > std::abs(best)) best = v;
        return best;
    };
    auto padButton = [&](int button) {
        if (input.scriptedPad(padButtonName(static_cast<SDL_GameControllerButton>(button))) > 0.5f) return true;
        return std::any_of(m_pads.begin(), m_pads.end(), [&](const auto& kv) {
            const auto it = kv.second.buttons.find(button);
            return it != kv.second.buttons.end() && it->second;
        });
    };
    auto keyDown = [&](std::string_view k) { return keyHeld(k) || input.scriptedKey(k); };
    // Compares by size but returns the signed value, so -0.8 beats 0.5. On a tie the value listed
    // first wins, which puts keys and mouse ahead of pads, and pads ahead of on-screen controls.
    auto strongest = [](std::initializer_list<float> values) {
        float best = 0.0f;
        for (float v : values) {
            if (std::abs(v) > std::abs(best)) best = v;
        }
        return best;
    };
    auto held = [&](std::initializer_list<const char*> keys) {
        for (const char* k : keys) {
            if (keyDown(k)) return 1.0f;
        }
        return 0.0f;
    };
    // Screen y grows downwards on the stick and the mouse; our axes grow upwards.
    input.setDeviceAxis("Horizontal", strongest({held({"D", "RightArrow"}) - held({"A", "LeftArrow"}),
                                                 pad(SDL_CONTROLLER_AXIS_LEFTX), input.virtualAxis("Horizontal")}));
    input.setDeviceAxis("Vertical", strongest({held({"W", "UpArrow"}) - held({"S", "DownArrow"}),
                                               -pad(SDL_CONTROLLER_AXIS_LEFTY), input.virtualAxis("Vertical")}));
    // Mouse motion is not limited to 1: at the default sensitivity of 0.1, 15 pixels in a frame
    // give 1.5, which outweighs a fully tilted stick.
    input.setDeviceAxis("Mouse X", strongest({m_mouseMotion.x * mouseSensitivity, pad(SDL_CONTROLLER_AXIS_RIGHTX),
                                              input.virtualAxis("Mouse X")}));
    input.setDeviceAxis("Mouse Y", strongest({-m_mouseMotion.y * mouseSensitivity, -pad(SDL_CONTROLLER_AXIS_RIGHTY),
                                              input.virtualAxis("Mouse Y")}));
    // Flight: the triggers open and close the throttle as R / F do; yaw turns on Q / E or the pad's cross.
    auto trigger = [&](int axis) { return std::max(pad(axis), 0.0f); };
    // Each trigger is kept at zero or above before subtracting, so the pair acts as one axis:
    // right at 0.8 and left at 0.3 gives 0.5.
    input.setDeviceAxis("Throttle", strongest({held({"R"}) - held({"F"}),
                                               trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                                               input.virtualAxis("Throttle")}));
    input.setDeviceAxis("Yaw", strongest({held({"E"}) - held({"Q"}),
                                          (padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1.0f : 0.0f) -
                                              (padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1.0f : 0.0f),
                                          input.virtualAxis("Yaw")}));
    // The motion belongs to one frame. Left in place, it would keep turning the view after the
    // mouse had stopped.
    m_mouseMotion = {0.0f, 0.0f};

    for (const auto& [name, down] : m_keys) input.setDeviceButton(Input::keyButton(name), down);
    // Mouse buttons are read back under "mouse N", without the "key " prefix the loop above adds,
    // so they are written under that name here. A button not pressed yet is written as false.
    for (int i = 0; i < 3; ++i) input.setDeviceButton(Input::mouseButton(i), keyHeld(Input::mouseButton(i)));
    const bool anyMouse = keyHeld(Input::mouseButton(0)) || keyHeld(Input::mouseButton(1)) || keyHeld(Input::mouseButton(2));
    // The press counts as the UI's until all three buttons are up. Clearing it before the bindings
    // are read lets the next press fire game buttons again.
    if (!anyMouse) m_pressOnUi = false;
    for (const auto& b : m_bindings) {
        bool on = input.virtualButton(b.button);
        for (const auto& k : b.keys) {
            const bool mouse = k.rfind("mouse ", 0) == 0;
            // A press that began on the UI silences just the mouse entries of a binding; its keys,
            // pad buttons, trigger and on-screen button still work.
            if (keyDown(k) && !(mouse && m_pressOnUi)) on = true;
        }
        for (auto pb : b.padButtons) {
            if (padButton(pb)) on = true;
        }
        if (b.padTrigger != SDL_CONTROLLER_AXIS_INVALID && pad(b.padTrigger) > 0.5f) on = true;
        input.setDeviceButton(b.button, on);
        // What holds it, so a press one reader uses up is not a second one's too.
        std::vector<std::string> sources;
        // Sources must use the names Input stores buttons under, so bare keys gain their "key "
        // prefix while mouse names pass unchanged: "LeftControl" becomes "key LeftControl" and
        // "mouse 0" stays.
        for (const auto& k : b.keys) sources.push_back(k.rfind("mouse ", 0) == 0 ? k : Input::keyButton(k));
        // Pad 0 may be a scenario's, with no real pad plugged in.
        for (int i = 0; i < std::max(static_cast<int>(m_pads.size()), 1); ++i) {
            for (auto pb : b.padButtons) sources.push_back(Input::padButton(i, padButtonName(pb)));
        }
        input.setButtonSources(b.button, std::move(sources));
    }
    writePads(input);
    input.setMousePosition(m_scale.toPixelsFromBottom(m_mouse));

    std::vector<Touch> touches;
    for (auto& f : m_fingers) {
        Touch t;
        t.fingerId = f.id;
        // Fingers are kept top-down, so both position and motion flip here. On a drawable 720
        // high, a finger going from y 500 to 480 is reported at 240 with a vertical delta of +20.
        t.position = {f.position.x, static_cast<float>(m_scale.drawable.y) - f.position.y};
        t.deltaPosition = {f.position.x - f.previous.x, f.previous.y - f.position.y};
        // The order decides when several flags are set: a finger that lands and slides before the
        // same apply() is reported as Began, with its motion in deltaPosition.
        t.phase = f.ended ? TouchPhase::Ended : f.began ? TouchPhase::Began : f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        touches.push_back(t);
        // The next frame's delta is measured from here, and with the flags cleared a resting
        // finger reports Stationary.
        f.previous = f.position;
        f.began = f.moved = false;
    }
    // Erased after the loop, so each ended finger is reported as Ended once before it goes.
    std::erase_if(m_fingers, [](const Finger& f) { return f.ended; });
    input.setTouches(std::move(touches));
}

// Writes each pad's own state under its number rather than merging pads as apply() does. Numbers
// are positions in m_pads, so they close up after a removal: with instance ids 3 and 5 as pads 0
// and 1, pulling out 3 makes 5 pad 0, and number 1 is released below.
void InputDevices::writePads(Input& input) {
    // Numbered in the order they were plugged in (SDL's instance ids only grow).
    int index = 0;
    for (const auto& [id, p] : m_pads) {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            const std::string name = padButtonName(static_cast<SDL_GameControllerButton>(b));
            // Without a name, the button would be stored under a bare "pad 0 " that all unnamed
            // buttons share.
            if (name.empty()) continue;
            const auto it = p.buttons.find(b);
            input.setDeviceButton(Input::padButton(index, name), it != p.buttons.end() && it->second);
        }
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            const auto axis = static_cast<SDL_GameControllerAxis>(a);
            const auto it = p.axes.find(a);
            float v = it == p.axes.end() ? 0.0f : std::clamp(it->second, -1.0f, 1.0f);
            if (std::abs(v) < stickDeadZone) v = 0.0f;
            // Screen y grows downwards on the sticks; our axes grow upwards.
            if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
            input.setDeviceAxis(Input::padAxis(index, padAxisName(axis)), v);
        }
        ++index;
    }
    // A pad pulled out lets go of everything under the last number it had.
    for (int gone = index; gone < m_padsWritten; ++gone) {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            const std::string name = padButtonName(static_cast<SDL_GameControllerButton>(b));
            if (!name.empty()) input.setDeviceButton(Input::padButton(gone, name), false);
        }
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            input.setDeviceAxis(Input::padAxis(gone, padAxisName(static_cast<SDL_GameControllerAxis>(a))), 0.0f);
        }
    }
    // Remembers how many numbers are in use, so a dropped number is released in just one call:
    // after going from two pads to one, number 1 is cleared this time and left alone next time.
    m_padsWritten = index;
}

// Strength is clamped to 0..1 before the cast, because a value outside the 16-bit range would not
// convert properly; 0.5 becomes 32767. Both motors get the same level, and a negative duration
// counts as 0. True means a controller was open, not that it can rumble.
bool InputDevices::rumble(float strength, int milliseconds) {
    if (gamepadCount() == 0) return false;
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    for (auto& [id, pad] : m_pads) {
        if (pad.controller) SDL_GameControllerRumble(pad.controller, level, level, static_cast<Uint32>(std::max(milliseconds, 0)));
    }
    return true;
}

// ---- links -------------------------------------------------------------------------------

bool isOpenableLink(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
    // No blanks or control characters: a link from settings is one token.
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

bool openLinkOnDesktop(const std::string& url) {
    if (!isOpenableLink(url)) {
        Log::warning("refused to open \"" + url + "\": only https:// links are opened");
        return false;
    }
    // SDL_OpenURL returns 0 on success. A failure here gives false without a log line, unlike a
    // refused link.
    return SDL_OpenURL(url.c_str()) == 0;
}

// Text is passed as a C string, so anything after an embedded null character is not copied. SDL
// returns 0 on success; on failure its error text is logged and the caller gets false.
bool copyToClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    Log::warning(std::string("clipboard: ") + SDL_GetError());
    return false;
}

}  // namespace platform
