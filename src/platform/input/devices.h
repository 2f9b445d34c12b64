#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace platform {

// Our name of a key ("A", "7", "Space", "Keypad4", "UpArrow", "F11"); empty
// for keys the game has no name for. Names are what Input::getKey takes.
std::string keyName(SDL_Keycode key);
// Our names of a pad's buttons and axes ("A", "DPadUp", "LeftX"), what
// Input::padButton and Input::padAxis take; empty for those we do not name.
std::string padButtonName(SDL_GameControllerButton button);
std::string padAxisName(SDL_GameControllerAxis axis);

// The window in the desktop's points (where SDL reports the pointer) and its
// drawable in pixels (what the renderer, the UI and Input measure in); the two
// differ on a HiDPI or scaled display.
struct WindowScale {
    glm::ivec2 window{1280, 720};
    glm::ivec2 drawable{1280, 720};
    // A pointer position from SDL to drawable pixels from the top-left (the UI's).
    glm::vec2 toPixels(glm::vec2 points) const;
    // The same place in pixels from the bottom-left (Input's).
    glm::vec2 toPixelsFromBottom(glm::vec2 points) const;
};

// The device side of input: turns SDL events from keyboard, mouse, touch and
// game controllers into the virtual axes and buttons, the key states, the
// pointer and the touches of platform::Input, folding in what on-screen
// controls hold there. Feed it every event, then call apply() once before
// each engine step.
class InputDevices {
public:
    struct Binding {
        std::string button;  // virtual button name
        std::vector<std::string> keys;                        // key names; "mouse 0" style for mouse buttons
        std::vector<SDL_GameControllerButton> padButtons;
        SDL_GameControllerAxis padTrigger = SDL_CONTROLLER_AXIS_INVALID;
    };
    InputDevices();
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Default bindings (see docs/controls.md); replace or extend freely.
    std::vector<Binding>& bindings() { return m_bindings; }
    float mouseSensitivity = 0.1f;  // axis units per pixel of motion
    float stickDeadZone = 0.2f;

    // A window whose points are its pixels.
    void setWindowSize(int width, int height);
    void setWindowScale(WindowScale scale);
    void handleEvent(const SDL_Event& e);
    // While the pointer press began on the UI, it does not fire game buttons.
    void setPressOnUi(bool onUi) { m_pressOnUi = onUi; }
    void apply(Input& input);

    // Controllers open at the moment. Each keeps its own sticks and buttons; pulling one
    // out lets go of its own and leaves the others' alone.
    int gamepadCount() const;
    // Rumbles every open controller; false when there is none.
    bool rumble(float strength, int milliseconds);
    bool keyHeld(std::string_view name) const;

private:
    void writePads(Input& input);
    struct Finger {
        int id;
        glm::vec2 position, previous;
        bool began, moved, ended;
    };
    std::vector<Binding> m_bindings;
    std::map<std::string, bool, std::less<>> m_keys;
    glm::vec2 m_mouse{0.0f};
    glm::vec2 m_mouseMotion{0.0f};
    struct Pad {
        SDL_GameController* controller = nullptr;  // none for a pad heard of only by its events
        std::map<int, float> axes;
        std::map<int, bool> buttons;
    };
    std::map<SDL_JoystickID, Pad> m_pads;
    std::vector<Finger> m_fingers;
    std::map<SDL_FingerID, int> m_fingerIds;
    int m_nextFinger = 0;
    WindowScale m_scale;
    bool m_pressOnUi = false;
    int m_padsWritten = 0;  // pad numbers given names last frame, let go of once their pad is gone
};

// Links go to the desktop only when they are https:// addresses; anything
// else is refused with a log line. Installed as the Device's URL opener in
// windowed runs.
bool isOpenableLink(std::string_view url);
bool openLinkOnDesktop(const std::string& url);
// The desktop's share sheet: the text goes to the clipboard.
bool copyToClipboard(const std::string& text);

}  // namespace platform
