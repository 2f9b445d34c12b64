#pragma once

// What the drawing benchmarks share: a window with a GL context and Dear ImGui
// on it, and the end of a frame as the game's window runs it (the HUD over
// the 3D pass, the swap, the events).

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <GL/gl.h>

#include <initializer_list>
#include <string>

#include "platform/platform.h"
#include "platform/render/gl_window.h"
#include "platform/ui/painter.h"
#include "platform/ui/ui.h"

namespace bench {

// False, with the benchmark skipped, when no GL 3.3 context can be had.
inline bool openWindow(platform::GlWindow& window, benchmark::State& state, const char* title, int width, int height) {
    platform::Log::setEcho(false);
    platform::GlWindow::Config config;
    config.title = title;
    config.width = width;
    config.height = height;
    config.resizable = false;
    config.vsync = false;
    if (window.open(config) != platform::GlWindow::Result::Open) {
        state.SkipWithError(("no GL 3.3 context to draw in (" + window.error() + ")").c_str());
        return false;
    }
    return true;
}

// Dear ImGui on an open window, for as long as this lives.
class ImGuiOnWindow {
public:
    explicit ImGuiOnWindow(platform::GlWindow& window) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        ImGui_ImplSDL2_InitForOpenGL(window.window(), window.context());
        ImGui_ImplOpenGL3_Init("#version 330");
    }
    ~ImGuiOnWindow() {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    ImGuiOnWindow(const ImGuiOnWindow&) = delete;
    ImGuiOnWindow& operator=(const ImGuiOnWindow&) = delete;
};

class HudPresenter : public platform::System {
public:
    HudPresenter(platform::GlWindow& window, platform::UiSystem& ui) : m_window(window), m_ui(ui) { m_painter.loadFont(); }
    int uiDrawCalls = 0;

    void render(platform::Scene& scene, const platform::Frame&) override {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        m_painter.draw(m_ui, *ImGui::GetBackgroundDrawList(), {-1.0f, -1.0f});
        platform::runGuiPass(scene);
        ImGui::Render();
        ImDrawData* data = ImGui::GetDrawData();
        ImGui_ImplOpenGL3_RenderDrawData(data);
        uiDrawCalls = 0;
        for (int i = 0; i < data->CmdListsCount; ++i) uiDrawCalls += data->CmdLists[i]->CmdBuffer.Size;
        // As the game's window does: at most two frames queued in the driver.
        // A run's figure ends with GlWindow::finish, so every frame it counts was drawn.
        m_window.swap();
        SDL_Event e;
        while (SDL_PollEvent(&e)) ImGui_ImplSDL2_ProcessEvent(&e);
    }

private:
    platform::GlWindow& m_window;
    platform::UiSystem& m_ui;
    platform::UiPainter m_painter;
};

// Takes the systems out as a scene change would, then off the engine.
inline void detachSystems(platform::Engine& engine, std::initializer_list<platform::System*> systems) {
    if (auto* scene = engine.activeScene()) {
        for (platform::System* s : systems) s->sceneUnloading(*scene);
    }
    for (platform::System* s : systems) engine.removeSystem(*s);
}

}  // namespace bench
