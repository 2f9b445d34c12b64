#pragma once

#include <deque>
#include <string>

struct SDL_Window;

namespace platform {

// A window with a current OpenGL 3.3 core context: what the game's window and
// anything else that draws for real (benchmarks, screenshots) start from.
// SDL_VIDEODRIVER=offscreen makes it on Mesa with no display at all.
class GlWindow {
public:
    struct Config {
        std::string title = "mechdrive";
        int width = 1280;
        int height = 720;
        bool resizable = true;
        bool hidden = false;
        bool vsync = true;       // off for runs that should go as fast as they can
        bool gamepads = false;   // also start SDL's game controller support, when it can
    };
    enum class Result { Open, NoVideo, NoContext };

    GlWindow() = default;
    ~GlWindow() { close(); }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Starts SDL video, opens the window and makes its context current. On
    // failure everything is undone and error() says what SDL said.
    Result open(const Config& config);
    void close();
    bool isOpen() const { return m_context != nullptr; }

    SDL_Window* window() const { return m_window; }
    void* context() const { return m_context; }
    const std::string& error() const { return m_error; }
    void drawableSize(int& width, int& height) const;
    // Presents the frame, then waits until the frame two before it is done:
    // a software driver otherwise queues frames without bound, and with them
    // memory and the wait at exit.
    void swap();
    // Waits for every frame handed over so far (before a figure is read, or
    // the context goes).
    void finish();
    static constexpr size_t kFramesInFlight = 2;

private:
    void dropFences();
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_started = false;  // this window started SDL, so it stops it
    std::deque<void*> m_fences;  // one per frame still in the driver's hands, oldest first
    std::string m_error;
};

}  // namespace platform
