// A whole drawn frame as the game makes it: the engine's step, the 3D pass,
// the HUD painted through ImGui, and the swap. The scene is the heavy end of
// what the game shows at once: a 500-block city, 50 things moving through it
// and a full HUD, at 1280×720. Reports the median frame in milliseconds (the
// bar is 16.7, sixty frames a second) and the draw calls one frame makes.
//
// Beside it, the 3D pass of the same city against its floor: the same
// program, meshes, uniforms and instances driven by bare GL calls.
//
// Draws on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.

// Before any GL header, for the floor's bare calls.
#define GL_GLEXT_PROTOTYPES 1

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/drawn_frame.h"
#include "platform/platform.h"
#include "platform/render/components.h"
#include "platform/render/gl_window.h"
#include "platform/render/renderer.h"
#include "platform/ui/painter.h"
#include "platform/ui/ui.h"

#include "bench/bare_frame.h"
#include "bench/floor_ratio.h"

namespace {

using namespace platform;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kBlocks = 500, kMovers = 50;
constexpr float kStreet = 6.0f;  // block pitch: a block and its street

// Drives round a lap of the city's streets, on the game clock.
class BenchMover : public Behaviour {
public:
    float speed = 8.0f;
    float radius = 30.0f;
    float angle = 0.0f;

protected:
    void onFrame(const Frame& frame) override {
        angle += speed / radius * frame.dt;
        transform().setPosition({std::cos(angle) * radius, 0.6f, std::sin(angle) * radius + 60.0f});
    }
};

// The streets: camera, sun, sky, ground, blocks and movers.
void buildStreets(Scene& s) {
    Object& cam = s.createObject("Camera");
    cam.transform().setPosition({0.0f, 45.0f, -40.0f});
    cam.transform().lookAt({0.0f, 0.0f, 60.0f});
    cam.addComponent<Camera>();
    s.createObject("Sun").transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    s.find("Sun")->addComponent<Light>();
    s.createObject("Sky").addComponent<Sky>();
    Object& ground = s.createObject("Ground");
    ground.transform().setLocalScale({16.0f, 1.0f, 16.0f});
    auto& g = ground.addComponent<MeshRenderer>();
    g.shape = PrimitiveShape::Plane;
    g.material.mainTexture = "Grid";

    // 25 × 20 blocks of varied height, all in front of the camera.
    Random rng(7);
    for (int i = 0; i < kBlocks; ++i) {
        Object& b = s.createObject("Block");
        const float h = 2.0f + rng.range(0.0f, 14.0f);
        b.transform().setPosition({(static_cast<float>(i % 25) - 12.0f) * kStreet, h * 0.5f, static_cast<float>(i / 25) * kStreet});
        b.transform().setLocalScale({4.0f, h, 4.0f});
        b.addComponent<MeshRenderer>().setColor(0.5f + rng.range(0.0f, 0.3f), 0.5f, 0.55f, 1.0f);
    }
    for (int i = 0; i < kMovers; ++i) {
        Object& m = s.createObject("Mover");
        auto& mr = m.addComponent<MeshRenderer>();
        mr.shape = PrimitiveShape::Sphere;
        mr.setColor(0.9f, 0.3f, 0.2f, 1.0f);
        auto& mover = m.addComponent<BenchMover>();
        mover.radius = 10.0f + static_cast<float>(i % 10) * kStreet;
        mover.angle = static_cast<float>(i) * 0.7f;
    }
}

void buildCity(Scene& s) {
    buildStreets(s);

    // The HUD: readouts, bars, a cooldown dial, a minimap, four buttons and a slider.
    Object& canvas = s.createObject("Hud");
    canvas.addComponent<Canvas>();
    auto widget = [&](const char* name, float ax, float ay, float x, float y, float w, float h, Object* parent = nullptr) -> Object& {
        Object& o = s.createObject(name, parent ? parent : &canvas);
        o.addComponent<RectLayout>().place(ax, ay, x, y, w, h);
        return o;
    };
    auto text = [&](Object& o, const char* t, int size) {
        auto& c = o.addComponent<Text>();
        c.text = t;
        c.fontSize = size;
    };
    text(widget("Speed", 0, 1, 40, -30, 400, 60), "Speed 88 km/h", 40);
    text(widget("Score", 1, 1, -40, -30, 400, 60), "Score 12 340", 40);
    text(widget("Wave", 0.5f, 1, 0, -30, 300, 60), "Wave 3", 44);
    text(widget("Ammo", 1, 0, -40, 200, 400, 60), "Ammo 24 / 120", 36);
    text(widget("Status", 0.5f, 0.5f, 0, 200, 900, 70), "Reactor at full power", 48);
    auto bar = [&](const char* name, float y, float fill, glm::vec4 colour) -> Image& {
        auto& img = widget(name, 0, 1, 40, y, 500, 36).addComponent<Image>();
        img.fillAmount = fill;
        img.color = colour;
        return img;
    };
    bar("Health", -110, 0.7f, {0.3f, 0.85f, 0.35f, 1.0f});
    bar("Boost", -160, 0.4f, {0.3f, 0.6f, 0.95f, 1.0f});
    auto& dial = widget("Cooldown", 1, 0, -480, 40, 140, 140).addComponent<Image>();
    dial.fillMethod = Image::FillMethod::Radial;
    dial.fillAmount = 0.6f;
    widget("Minimap", 1, 1, -40, -110, 320, 320).addComponent<Image>().color = {0.1f, 0.12f, 0.18f, 0.8f};
    float x = 40.0f;
    for (const char* name : {"Pause", "Map", "Fire", "Boost"}) {
        Object& b = widget(name, 0, 0, x, 40, 220, 100);
        b.addComponent<Image>().color = {0.22f, 0.45f, 0.85f, 1.0f};
        b.addComponent<Button>();
        text(s.createObject("Label", &b), name, 36);
        x += 250.0f;
    }
    auto& slider = widget("Throttle", 0.5f, 0, 0, 170, 600, 40).addComponent<Slider>();
    slider.value = 0.35f;
}

bool openWindow(GlWindow& window, benchmark::State& state) {
    return bench::openWindow(window, state, "bench_render", kWidth, kHeight);
}

void BM_CityFrame(benchmark::State& state) {
    GlWindow window;
    if (!openWindow(window, state)) return;
    int w = 0, h = 0;
    window.drawableSize(w, h);
    {
        bench::ImGuiOnWindow imgui(window);
        SceneCatalog catalog;
        catalog.add("City", 0, buildCity);
        Engine engine(catalog);
        Renderer renderer;
        if (!renderer.initGraphics()) {
            state.SkipWithError("the renderer could not start on this GL context");
        } else {
            renderer.setViewport(w, h);
            UiSystem ui(engine);
            ui.setScreenSize(w, h);
            bench::HudPresenter presenter(window, ui);
            for (System* s : std::initializer_list<System*>{&renderer, &ui, &presenter}) engine.addSystem(*s);
            engine.loadScene("City");
            // The first frames compile shaders and fill the font atlas.
            for (int i = 0; i < 3; ++i) engine.step(1.0 / 60.0);

            std::vector<double> frameMs;
            for (auto _ : state) {
                const auto start = std::chrono::steady_clock::now();
                engine.step(1.0 / 60.0);
                frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            std::sort(frameMs.begin(), frameMs.end());
            const auto& stats = renderer.stats();
            state.counters["median_frame_ms"] = frameMs.empty() ? 0.0 : frameMs[frameMs.size() / 2];
            state.counters["draw_calls"] = stats.drawCalls + presenter.uiDrawCalls;
            state.counters["scene_draw_calls"] = stats.drawCalls;
            state.counters["ui_draw_calls"] = presenter.uiDrawCalls;
            state.counters["meshes_drawn"] = static_cast<double>(stats.instances);
            bench::detachSystems(engine, {&renderer, &ui, &presenter});
        }
        renderer.shutdownGraphics();
    }
    window.close();
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The streets' frame through the engine (its step, the movers, the scene
// walk and culling, the renderer's draws) against the bare loop drawing
// what that frame drew, in turns, each ending in the same swap and finish.
// The HUD stays out: it is ImGui's work on both sides alike.
void BM_CityFrameOverFloor(benchmark::State& state) {
    GlWindow window;
    if (!openWindow(window, state)) return;
    int w = 0, h = 0;
    window.drawableSize(w, h);
    {
        SceneCatalog catalog;
        catalog.add("Streets", 0, buildStreets);
        Engine engine(catalog);
        Renderer renderer;
        if (!renderer.initGraphics()) {
            state.SkipWithError("the renderer could not start on this GL context");
        } else {
            renderer.setViewport(w, h);
            engine.addSystem(renderer);
            engine.loadScene("Streets");
            auto present = [&] {
                window.swap();
                glFinish();
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                }
            };
            for (int i = 0; i < 3; ++i) {
                engine.step(1.0 / 60.0);
                present();
            }
            // The floor must draw the very picture the renderer drew, or it
            // measures other work.
            engine.step(1.0 / 60.0);
            const PixelImage oursPicture = renderer.readPixels();
            const bench::BareFrame bare(renderer.glObjects(), renderer.lastDrawList(), w, h);
            bare.draw();
            const bool samePicture = renderer.readPixels().rgb == oursPicture.rgb;
            present();
            // A skipped benchmark's loop below runs no turn.
            if (!samePicture) state.SkipWithError("the bare loop does not draw what the renderer drew");
            bench::FloorRatio ratio("render.frame");
            for (auto _ : state) {
                ratio.turn(
                    [&] {
                        engine.step(1.0 / 60.0);
                        present();
                    },
                    [&] {
                        bare.draw();
                        present();
                    });
            }
            state.counters["meshes_drawn"] = static_cast<double>(renderer.stats().instances);
            state.counters["draw_calls"] = renderer.stats().drawCalls;
            if (glGetError() != GL_NO_ERROR) state.SkipWithError("GL reported an error");
            else if (samePicture) ratio.report(state);
            if (auto* scene = engine.activeScene()) renderer.sceneUnloading(*scene);
            engine.removeSystem(renderer);
        }
        renderer.shutdownGraphics();
    }
    window.close();
}
BENCHMARK(BM_CityFrameOverFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace

MECHDRIVE_CLASS(BenchMover) { cls.field("speed", &BenchMover::speed); }

int main(int argc, char** argv) {
    // No display needed: draw offscreen unless told otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return bench::runWithRatios(argc, argv);
}
