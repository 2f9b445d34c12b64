#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/time.h"

namespace platform {

class PrefsStore;
using SceneBuilder = std::function<void(Scene&)>;
class Engine;

// Every scene of the build, by name and build index. Content registers its
// scenes here from static initialisers (MECHDRIVE_SCENE).
class SceneCatalog {
public:
    struct Entry {
        std::string name;
        int buildIndex;
        SceneBuilder build;
    };
    static SceneCatalog& global();
    bool add(std::string name, int buildIndex, SceneBuilder build);
    const Entry* find(std::string_view name) const;
    const Entry* find(int buildIndex) const;
    const Entry* first() const;  // the lowest build index
    const std::list<Entry>& entries() const { return m_entries; }
    void remove(std::string_view name);

private:
    // A list, so the engine's pointers to the entry it is loading stay good
    // while builders and tests add scenes.
    std::list<Entry> m_entries;
};

// A background scene load: progress runs 0 → 0.9 while the next scene is
// built, then the engine switches to it by itself and `isDone` turns true.
class AsyncLoad {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    const std::string& sceneName() const { return m_scene; }

private:
    friend class Engine;
    std::string m_scene;
    float m_progress = 0.0f;
    bool m_done = false;
    int m_framesElapsed = 0;
};

// Engine services that are not behaviours: physics, navigation, rendering,
// audio. The engine calls them at fixed points of every frame.
class System {
public:
    virtual ~System() = default;
    // Once each when the engine takes the system on and when it lets it go.
    virtual void added(Engine&) {}
    virtual void removed(Engine&) {}
    virtual void sceneLoaded(Scene&) {}
    virtual void sceneUnloading(Scene&) {}
    virtual void beginFrame(Scene&, const Frame&) {}      // input
    virtual void physicsStep(Scene&, const Frame&) {}     // after the behaviours' physics hooks
    virtual void afterLate(Scene&, const Frame&) {}       // animation, UI layout
    virtual void render(Scene&, const Frame&) {}
};

// Scripted pointer gestures on UI controls, hit-testing included. The core
// knows no layout, so the UI system offers itself as one of these while it is
// installed; with none, callers press the control directly. Every gesture
// first checks what a finger would meet: the object is active, on a canvas,
// its centre on the screen and not covered, and the control interactable.
// On failure nothing is pressed and `why` says what stopped it.
class PointerRouter {
public:
    virtual ~PointerRouter() = default;
    // A press and release at the object's centre: a button or toggle clicks,
    // a dropdown opens (or closes) its list, an input field takes the focus,
    // an on-screen button, joystick or track pad goes down and up.
    virtual bool click(Object& object, std::string& why) = 0;
    // A press and release at `fraction` of the object's rectangle, (0,0) its
    // bottom-left and (1,1) its top-right; a slider takes its value from x.
    virtual bool clickAt(Object& object, glm::vec2 fraction, std::string& why) = 0;
    // Opens the dropdown by a press, then presses the row of `option`.
    virtual bool choose(Object& dropdown, int option, std::string& why) = 0;
    // A press at from's centre, moves of a few pixels at a time to to's
    // centre, and the release there.
    virtual bool drag(Object& from, Object& to, std::string& why) = 0;
    // Clicks the input field, types `text` as the keyboard would (printable
    // characters, up to the limit), then ends the edit.
    virtual bool type(Object& field, std::string_view text, std::string& why) = 0;
};

class Engine {
public:
    explicit Engine(SceneCatalog& catalog = SceneCatalog::global());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run (the newest one alive), for the few static
    // settings scripts reach by class name, such as the time scale.
    static Engine* current();

    Time& time() { return m_time; }
    Random& random() { return m_random; }
    PrefsStore& prefs() { return *m_prefs; }
    Analytics& analytics() { return m_analytics; }
    Device& device() { return m_device; }
    Input& input() { return m_input; }
    SceneCatalog& catalog() { return m_catalog; }

    // Uses `store` from now on (the default is an in-memory store) and binds
    // it as the game's preferences.
    void usePrefs(PrefsStore& store);

    Scene* activeScene() { return m_scene.get(); }
    std::string activeSceneName() const { return m_scene ? m_scene->name() : std::string(); }

    // Loads at once when called between frames; from inside a frame the
    // change happens at the end of that frame. False for an unknown scene.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    bool reloadScene();
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    // Frames a background load takes to reach 0.9.
    void setAsyncLoadFrames(int frames) { m_asyncFrames = frames < 1 ? 1 : frames; }

    // Game code run from outside a frame (a scenario's call or click, a
    // debugger) runs inside one of these, so a scene change it asks for waits
    // until that code has returned instead of pulling the scene from under it.
    class CallScope {
    public:
        explicit CallScope(Engine& engine) : m_engine(engine) { ++m_engine.m_callDepth; }
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        Engine& m_engine;
    };

    // One frame of `realSeconds` of real time.
    void step(double realSeconds);
    bool inFrame() const { return m_inFrame; }
    Frame currentFrame() const;

    void addSystem(System& system);
    void removeSystem(System& system);
    template <class T>
    T* findSystem() const {
        for (auto* s : m_systems) {
            if (auto* t = dynamic_cast<T*>(s)) return t;
        }
        return nullptr;
    }
    // The engine's own instance of a service that installs itself on first
    // use (physics, navigation): found if already added, else created, owned
    // and added here.
    template <class T>
    T& ensureSystem() {
        if (T* found = findSystem<T>()) return *found;
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        m_ownedSystems.push_back(std::move(owned));
        addSystem(ref);
        return ref;
    }

    // The UI's pointer path for scripted clicks, or null without a UI.
    PointerRouter* pointerRouter() const { return m_pointerRouter; }
    void setPointerRouter(PointerRouter* router) { m_pointerRouter = router; }

    // Where scene-change hooks outside the engine (the scenario runner, the
    // window) learn of a new scene.
    std::function<void(Scene&)> onSceneLoaded;

private:
    bool request(const SceneCatalog::Entry* entry, const std::string& asked);
    void switchTo(const SceneCatalog::Entry& entry);
    void applyPendingChange();
    void advanceAsync();

    SceneCatalog& m_catalog;
    Time m_time;
    Random m_random;
    // Behind a pointer so that the store's header stays out of everything
    // that includes the engine.
    std::unique_ptr<PrefsStore> m_memoryPrefs;
    PrefsStore* m_prefs = nullptr;
    Analytics m_analytics;
    Device m_device;
    Input m_input;
    std::unique_ptr<Scene> m_scene;
    std::vector<System*> m_systems;
    std::vector<std::unique_ptr<System>> m_ownedSystems;
    bool m_inFrame = false;
    int m_callDepth = 0;
    Engine* m_previous = nullptr;
    const SceneCatalog::Entry* m_pending = nullptr;
    std::shared_ptr<AsyncLoad> m_async;
    const SceneCatalog::Entry* m_asyncEntry = nullptr;
    int m_asyncFrames = 6;
    PointerRouter* m_pointerRouter = nullptr;
};

}  // namespace platform

#define MECHDRIVE_SCENE(Name, Index)                                                                     \
    static void MD_CONCAT(md_scene_, __LINE__)(::platform::Scene & scene);                               \
    [[maybe_unused]] static const bool MD_CONCAT(md_scene_registered_, __LINE__) =                        \
        ::platform::SceneCatalog::global().add(Name, Index, &MD_CONCAT(md_scene_, __LINE__));              \
    static void MD_CONCAT(md_scene_, __LINE__)([[maybe_unused]] ::platform::Scene & scene)

#ifndef MD_CONCAT
#define MD_CONCAT_INNER(a, b) a##b
#define MD_CONCAT(a, b) MD_CONCAT_INNER(a, b)
#endif
