#include "app/windowed.h"

#include "app/debug_overlay.h"
#include "app/pictures.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/input/devices.h"
#include "platform/log.h"
#include "platform/render/debug_draw.h"
#include "platform/render/gl_window.h"
#include "platform/render/renderer.h"
#include "platform/scenario/runner.h"
#include "platform/ui/painter.h"
#include "platform/ui/ui.h"
#include "platform/user_folders.h"
#include "platform/window_settings.h"

namespace app {

namespace {

// A variable that exists but is empty counts as not set.
bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The last system of every frame: draws the UI over the 3D scene, runs the
// onGui pass, presents, and gathers the events the next frame will see.
class Presenter : public platform::System {
public:
    Presenter(platform::Engine& engine, platform::GlWindow& gl, platform::Renderer& renderer, platform::UiSystem& ui)
        : m_engine(engine), m_gl(gl), m_window(gl.window()), m_renderer(renderer), m_ui(ui) {
        m_painter.loadFont();
        resize();
        // The devices write this frame's input as the frame begins, from the
        // events pumped at the end of the last one and a scenario's keys.
        m_engine.input().setDeviceFeed([this](platform::Input& input) { m_devices.apply(input); });
    }
    ~Presenter() override { m_engine.input().setDeviceFeed(nullptr); }

    bool closed() const { return m_closed; }
    // Where the fullscreen choice is kept between runs; nothing is kept when empty.
    void rememberWindowIn(std::filesystem::path file) { m_settingsFile = std::move(file); }
    void requestScreenshot(std::filesystem::path file) {
        m_screenshot = std::move(file);
        m_screenshotFailed = false;
    }
    bool screenshotFailed() const { return m_screenshotFailed; }

    void render(platform::Scene& scene, const platform::Frame&) override {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        m_painter.draw(m_ui, *ImGui::GetBackgroundDrawList(), m_pointer);
        platform::runGuiPass(scene);
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        if (!m_screenshot.empty()) {
            if (platform::writePng(m_renderer.readPixels(), m_screenshot)) platform::Log::info("screenshot " + m_screenshot.string());
            else m_screenshotFailed = true;
            m_screenshot.clear();
        }
        if (m_shotKey) {
            m_shotKey = false;
            savePicture();
        }
        // Bounded: at most two frames wait in the driver, so a frame's time
        // between presents is what the player sees.
        m_gl.swap();
        pump();
    }

    // Events since the last frame go to ImGui, the UI and the device mixer,
    // which writes the next frame's input when it begins.
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            m_devices.handleEvent(e);
            handle(e);
        }
        auto& device = m_engine.device();
        for (; m_vibrations < device.vibrations(); ++m_vibrations) {
            if (!m_devices.rumble(0.8f, 250)) platform::Log::info("vibrate (no gamepad to rumble)");
        }
        if (device.keepScreenAwake() != m_awake) {
            m_awake = device.keepScreenAwake();
            m_awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        }
    }

private:
    // SDL reports the pointer in the window's points; everything else counts
    // the drawable's pixels, which a HiDPI or scaled display has more of.
    void resize() {
        // With a window of 1280x720 points and a drawable of 2560x1440 pixels, the scale is 2 each
        // way and a pointer at (100, 50) becomes (200, 100). The renderer and the UI are both
        // sized in pixels, so hit tests match what is drawn.
        int w = 0, h = 0, ww = 0, wh = 0;
        SDL_GL_GetDrawableSize(m_window, &w, &h);
        SDL_GetWindowSize(m_window, &ww, &wh);
        m_scale = {{ww, wh}, {w, h}};
        m_renderer.setViewport(w, h);
        m_ui.setScreenSize(w, h);
        m_devices.setWindowScale(m_scale);
    }

    glm::vec2 toPixels(int x, int y) const { return m_scale.toPixels({static_cast<float>(x), static_cast<float>(y)}); }

    void toggleFullscreen() {
        const bool full = !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_SetWindowFullscreen(m_window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        resize();
        if (!m_settingsFile.empty()) {
            // The stored settings are loaded first so that saving changes only the fullscreen
            // choice.
            platform::WindowSettings settings = platform::WindowSettings::load(m_settingsFile);
            settings.fullscreen = full;
            settings.save(m_settingsFile);
        }
    }

    // The screenshot key: a picture of this frame in the player's pictures folder.
    void savePicture() {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const auto folder = platform::UserFolders::pictures(m_engine.device().dataDirectory());
        const auto file = platform::UserFolders::screenshotFile(folder, local);
        if (platform::writePng(m_renderer.readPixels(), file)) platform::Log::info("screenshot saved to " + file.string());
        else platform::Log::warning("the screenshot could not be saved to " + file.string());
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: m_closed = true; break;
            case SDL_WINDOWEVENT:
                // A move to a display of another scale changes the drawable, not the window.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) resize();
                break;
            case SDL_KEYDOWN:
                // Holding a key sends repeated key-down events. Without this, a held F11 would
                // keep flipping the window and a held F12 would save picture after picture.
                if (e.key.repeat && (e.key.keysym.sym == SDLK_F11 || e.key.keysym.sym == SDLK_F12)) {
                    break;
                } else if (e.key.keysym.sym == SDLK_F11 ||
                           (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) && !e.key.repeat)) {
                    toggleFullscreen();
                } else if (e.key.keysym.sym == SDLK_F12) {
                    m_shotKey = true;
                } else if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) {
                    platform::DebugDraw::setEnabled(!platform::DebugDraw::enabled());
                } else if (m_ui.focused()) {
                    // Reached only for keys the window itself didn't claim above; typed characters
                    // arrive separately as SDL_TEXTINPUT.
                    if (e.key.keysym.sym == SDLK_BACKSPACE) m_ui.backspace();
                    // Leaving the field ends its edit: the game hears the final text once.
                    const SDL_Keycode k = e.key.keysym.sym;
                    if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE) m_ui.blur();
                }
                break;
            case SDL_TEXTINPUT:
                if (m_ui.focused()) m_ui.textInput(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                // SDL also reports touches as mouse events under this id. The finger cases below
                // handle them already, so taking both would count each touch twice.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                m_pointer = toPixels(e.motion.x, e.motion.y);
                m_ui.pointerMove(m_pointer, 0);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                m_pointer = toPixels(e.button.x, e.button.y);
                m_devices.setPressOnUi(m_ui.pointerDown(m_pointer, 0));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                m_pointer = toPixels(e.button.x, e.button.y);
                m_ui.pointerUp(m_pointer, 0);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window, so 0.5 across a screen
                // 1920 pixels wide is 960. No window scale is applied here.
                const glm::vec2 p{e.tfinger.x * m_ui.screenSize().x, e.tfinger.y * m_ui.screenSize().y};
                // The mouse uses pointer id 0. Adding 1 keeps fingers at 1 to 65536, so a touch
                // never takes over the mouse's press.
                const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xffff);
                if (e.type == SDL_FINGERDOWN) m_ui.pointerDown(p, id);
                else if (e.type == SDL_FINGERMOTION) m_ui.pointerMove(p, id);
                else m_ui.pointerUp(p, id);
                break;
            }
            default: break;
        }
    }

    platform::Engine& m_engine;
    platform::GlWindow& m_gl;
    SDL_Window* m_window;
    platform::Renderer& m_renderer;
    platform::UiSystem& m_ui;
    platform::UiPainter m_painter;
    platform::InputDevices m_devices;
    // Off the screen until the first mouse event says where the pointer is.
    glm::vec2 m_pointer{-1.0f};
    platform::WindowScale m_scale;
    std::filesystem::path m_settingsFile;
    bool m_shotKey = false;
    bool m_closed = false;
    bool m_awake = false;
    int m_vibrations = 0;
    std::filesystem::path m_screenshot;
    bool m_screenshotFailed = false;
};

bool openLink(const std::string& url) { return platform::openLinkOnDesktop(url); }
bool shareText(const std::string& text) { return platform::copyToClipboard(text); }

}  // namespace

// Only looks at the environment, so a true result doesn't promise that the window will open;
// runWindowed reports that failure itself.
bool windowPossible(std::string& message) {
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return true;
    message = "mechdrive: no display to open a window on; run with --headless, or set SDL_VIDEODRIVER=offscreen to draw without one";
    return false;
}

int runWindowed(platform::Engine& engine, const Options& options) {
    platform::GlWindow gl;
    platform::GlWindow::Config config;
    config.title = engine.device().productName();
    config.width = options.width;
    config.height = options.height;
    config.gamepads = true;
    // Vsync paces a real display; a fixed frame budget (screenshots,
    // benchmarks) runs as fast as it can.
    config.vsync = options.frames < 0;
    switch (gl.open(config)) {
        case platform::GlWindow::Result::Open: break;
        case platform::GlWindow::Result::NoVideo:
            std::cerr << "mechdrive: cannot open a window (" << gl.error()
                      << "); run with --headless, or set SDL_VIDEODRIVER=offscreen to draw without a display\n";
            return 1;
        case platform::GlWindow::Result::NoContext:
            std::cerr << "mechdrive: cannot start OpenGL 3.3 (" << gl.error() << "); run with --headless instead\n";
            return 1;
    }
    SDL_Window* window = gl.window();
    // A window of a size asked for on the command line stays a window.
    const auto settingsFile = engine.device().dataDirectory() / platform::WindowSettings::kFileName;
    platform::WindowSettings remembered = platform::WindowSettings::load(settingsFile);
    if (!options.sizeGiven && remembered.fullscreen) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    // A scale asked for is kept for the runs after this one.
    if (options.renderScaleGiven && remembered.renderScale != options.renderScale) {
        remembered.renderScale = options.renderScale;
        remembered.save(settingsFile);
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window, gl.context());
    ImGui_ImplOpenGL3_Init("#version 330");

    int code = 0;
    {
        platform::Renderer renderer;
        renderer.setRenderScale(remembered.renderScale);
        if (!renderer.initGraphics()) {
            std::cerr << "mechdrive: the renderer could not start; see the log\n";
            code = 1;
        }
        platform::UiSystem ui(engine);
        renderer.setCoverCheck([&ui] { return platform::opaqueCover(ui).has_value(); });
        platform::AudioSystem audio;
        // Drawing offscreen means a server: no speakers to look for.
        if (const char* video = std::getenv("SDL_VIDEODRIVER"); video && std::string(video) == "offscreen" && !set("SDL_AUDIODRIVER")) {
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        audio.openDevice();
        Presenter presenter(engine, gl, renderer, ui);
        presenter.rememberWindowIn(settingsFile);
        app::DebugOverlay overlay(engine);
        engine.addSystem(overlay);
        engine.addSystem(audio);
        engine.addSystem(renderer);
        engine.addSystem(ui);
        engine.addSystem(presenter);
        engine.device().setUrlOpener(&openLink);
        engine.device().setSharer(&shareText);
        presenter.pump();

        // Frame times run from one present to the next; with the frames in
        // flight bounded, that is the rate the pictures really appear at.
        std::vector<double> frameTimes;
        std::vector<int> drawCalls;
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const Uint64 runStart = SDL_GetPerformanceCounter();
        if (code == 0 && !options.scenario.empty()) {
            platform::ScenarioRunner runner(engine, std::cout);
            runner.setOutputDirectory(options.outDir);
            // A screenshot line draws the next frame and writes it.
            auto take = [&](const std::filesystem::path& file, std::string& why) {
                presenter.requestScreenshot(file);
                engine.step(platform::ScenarioRunner::kFrameSeconds);
                if (!presenter.screenshotFailed()) return true;
                why = "it could not be written (see the log)";
                return false;
            };
            runner.setPictures({take, readPicture});
            runner.loadFile(options.scenario);
            code = runner.run() ? 0 : 1;
            if (!options.screenshot.empty()) {
                presenter.requestScreenshot(options.screenshot);
                engine.step(platform::ScenarioRunner::kFrameSeconds);
            }
        } else if (code == 0) {
            Uint64 last = runStart;
            for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
                if (presenter.closed() || engine.device().quitRequested()) break;
                if (!options.screenshot.empty() && frame == options.frames - 1) presenter.requestScreenshot(options.screenshot);
                const double sinceLast = frame == 0 ? 1.0 / 60.0 : static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
                // A frame budget is a length of play: frame N of a screenshot
                // run shows the game N/60 s in, however fast this machine draws.
                engine.step(options.frames < 0 ? sinceLast : 1.0 / 60.0);
                const Uint64 presented = SDL_GetPerformanceCounter();
                frameTimes.push_back(static_cast<double>(presented - last) / frequency);
                last = presented;
                drawCalls.push_back(renderer.stats().drawCalls);
            }
            // The frames still in the driver count too: the last one ends when its pixels exist.
            gl.finish();
            if (!frameTimes.empty()) frameTimes.back() += static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
        }
        if (presenter.screenshotFailed()) code = 1;
        // The mean frame is the intervals' sum over their count, so it agrees
        // with the wall clock; the median beside it leaves out the first
        // frame's start-up (shaders, the font atlas) and the odd stall.
        if (frameTimes.size() > 1) {
            const double wall = static_cast<double>(SDL_GetPerformanceCounter() - runStart) / frequency;
            const size_t frames = frameTimes.size();
            double sum = 0.0;
            for (double t : frameTimes) sum += t;
            std::vector<double> steady(frameTimes.begin() + 1, frameTimes.end());
            std::sort(steady.begin(), steady.end());
            platform::Log::info("frames: " + std::to_string(frames) + ", mean frame " +
                                std::to_string(sum / static_cast<double>(frames) * 1000.0) + " ms (" +
                                std::to_string(static_cast<double>(frames) / wall) + " fps over " + std::to_string(wall) +
                                " s of wall clock), median frame " + std::to_string(steady[steady.size() / 2] * 1000.0) +
                                " ms, " + std::to_string(drawCalls.back()) + " draw calls, " +
                                std::to_string(renderer.stats().instances) + " meshes drawn");
        }
        engine.device().setUrlOpener(nullptr);
        engine.device().setSharer(nullptr);
        // The scene goes before the systems that watch it.
        if (auto* scene = engine.activeScene()) {
            for (platform::System* s : std::initializer_list<platform::System*>{&audio, &renderer, &ui, &presenter}) s->sceneUnloading(*scene);
        }
        renderer.setCoverCheck(nullptr);
        for (platform::System* s : std::initializer_list<platform::System*>{&overlay, &audio, &renderer, &ui, &presenter}) engine.removeSystem(*s);
        renderer.shutdownGraphics();
        audio.closeDevice();
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    gl.close();
    return code;
}

}  // namespace app
