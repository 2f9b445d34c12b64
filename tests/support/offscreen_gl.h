#pragma once

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace mdtest {

// A hidden window with a GL 3.3 core context on SDL's offscreen driver (unless
// the environment names another), for tests that draw for real.
class OffscreenGl {
public:
    OffscreenGl() = default;
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;
    ~OffscreenGl() { close(); }

    // False, with SDL's reason in `why`, when this machine can make no context.
    bool open(int width, int height, std::string& why) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            why = std::string("no SDL video (") + SDL_GetError() + ")";
            return false;
        }
        m_sdl = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        m_window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_context = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
        if (!m_context) {
            why = std::string("no GL 3.3 context (") + SDL_GetError() + ")";
            return false;
        }
        return true;
    }

    void close() {
        if (m_context) SDL_GL_DeleteContext(m_context);
        if (m_window) SDL_DestroyWindow(m_window);
        if (m_sdl) SDL_Quit();
        m_context = nullptr;
        m_window = nullptr;
        m_sdl = false;
    }

    SDL_Window* window() const { return m_window; }

private:
    bool m_sdl = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
};

}  // namespace mdtest
