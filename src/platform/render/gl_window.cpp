/*
 * Opens an SDL window with an OpenGL context, presents frames and limits how many the driver may
 * hold. open() tears down whatever was open before, and its failure path goes through close(), so
 * one routine does all the releasing. Each swap() queues a fence that a later swap() waits on;
 * finish() and close() discard the queue. The fence calls need this window's context to be
 * current.
 */
#include "platform/render/gl_window.h"

#include <SDL.h>

// Must come before the GL headers, or glext.h leaves out the prototypes for the fence functions.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace platform {

GlWindow::Result GlWindow::open(const Config& c) {
    close();
    m_error.clear();
    // Game controllers are a nicety: a server without them still gets video.
    const bool started = (c.gamepads && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0) ||
                         SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!started) {
        m_error = SDL_GetError();
        return Result::NoVideo;
    }
    // Set before the window exists, so close() also shuts SDL down when a later step fails.
    m_started = true;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (c.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (c.hidden) flags |= SDL_WINDOW_HIDDEN;
    m_window = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, c.width, c.height, flags);
    m_context = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
    if (!m_context) {
        // Copied before close(), whose SDL calls could replace the message.
        m_error = SDL_GetError();
        close();
        return Result::NoContext;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    SDL_GL_SetSwapInterval(c.vsync ? 1 : 0);
    return Result::Open;
}

void GlWindow::close() {
    // Fences belong to the context, so they go first, then the context, its window and SDL itself.
    if (m_context) dropFences();
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    m_context = nullptr;
    m_window = nullptr;
    if (m_started) SDL_Quit();
    m_started = false;
}

void GlWindow::drawableSize(int& width, int& height) const {
    width = height = 0;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &width, &height);
}

void GlWindow::swap() {
    if (!m_window) return;
    SDL_GL_SwapWindow(m_window);
    if (!m_context) return;
    m_fences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    // The third swap makes three fences, so it waits on the first. Each wait lasts up to one
    // second and repeats on timeout; a signal or a failed wait ends it.
    while (m_fences.size() > kFramesInFlight) {
        auto* oldest = static_cast<GLsync>(m_fences.front());
        m_fences.pop_front();
        if (!oldest) continue;
        // The flush bit: a fence never sent to the driver would never signal.
        GLenum r = GL_TIMEOUT_EXPIRED;
        while (r == GL_TIMEOUT_EXPIRED) r = glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
        glDeleteSync(oldest);
    }
}

void GlWindow::finish() {
    if (!m_context) return;
    glFinish();
    // After glFinish the fences have nothing left to wait for.
    dropFences();
}

void GlWindow::dropFences() {
    for (void* f : m_fences) {
        if (f) glDeleteSync(static_cast<GLsync>(f));
    }
    m_fences.clear();
}

}  // namespace platform
