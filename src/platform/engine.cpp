/*
 * Runs the game's frames and swaps its scenes. A load looks its entry up in the catalog; request
 * then switches at once, or leaves the entry in m_pending for the end of step or of the outermost
 * CallScope. switchTo tears the old scene down before it builds the new one, then tells the
 * systems and onSceneLoaded. Within step the order is starts, fixed physics steps, frame hooks,
 * late hooks, rendering, destroys, and last the scene change. Engines nest: each remembers the one
 * that was current before it and gives the place back when destroyed.
 */
#include "platform/engine.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/prefs_store.h"
#include "platform/registry.h"

namespace platform {

SceneCatalog& SceneCatalog::global() {
    // Built on the first call, so scenes registered by static initialisers in other source files
    // find it ready whatever order those run in.
    static SceneCatalog c;
    return c;
}

bool SceneCatalog::add(std::string name, int buildIndex, SceneBuilder build) {
    for (const auto& e : m_entries) {
        // Either clash refuses the entry, so a lookup by name or by index has at most one match.
        if (e.name == name || e.buildIndex == buildIndex) {
            Log::error("scene \"" + name + "\" (build index " + std::to_string(buildIndex) +
                       ") clashes with \"" + e.name + "\" (" + std::to_string(e.buildIndex) + "); not added");
            return false;
        }
    }
    m_entries.push_back({std::move(name), buildIndex, std::move(build)});
    return true;
}

const SceneCatalog::Entry* SceneCatalog::find(std::string_view name) const {
    for (const auto& e : m_entries) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

const SceneCatalog::Entry* SceneCatalog::find(int buildIndex) const {
    for (const auto& e : m_entries) {
        if (e.buildIndex == buildIndex) return &e;
    }
    return nullptr;
}

const SceneCatalog::Entry* SceneCatalog::first() const {
    const Entry* best = nullptr;
    for (const auto& e : m_entries) {
        if (!best || e.buildIndex < best->buildIndex) best = &e;
    }
    return best;
}

void SceneCatalog::remove(std::string_view name) {
    std::erase_if(m_entries, [&](const Entry& e) { return e.name == name; });
}

namespace {
Engine*& currentEngine() {
    static Engine* e = nullptr;
    return e;
}
}  // namespace

Engine* Engine::current() { return currentEngine(); }

Engine::Engine(SceneCatalog& catalog)
    : m_catalog(catalog),
      m_memoryPrefs(std::make_unique<PrefsStore>()),
      m_prefs(m_memoryPrefs.get()),
      m_previous(currentEngine()) {
    Prefs::bind(m_prefs);
    currentEngine() = this;
}

Engine::~Engine() {
    // From here on current() no longer answers with this engine, even while its scene unloads
    // below.
    if (currentEngine() == this) currentEngine() = m_previous;
    if (m_scene) {
        for (auto* s : m_systems) s->sceneUnloading(*m_scene);
        m_scene->unloadAll();
        m_scene.reset();
    }
    Registry::global().resetInstances();
    // Another engine or a later bind may have put its own store in place; that one stays bound.
    if (&Prefs::store() == m_prefs) Prefs::bind(nullptr);
}

void Engine::usePrefs(PrefsStore& store) {
    m_prefs = &store;
    Prefs::bind(m_prefs);
}

void Engine::addSystem(System& system) {
    if (std::find(m_systems.begin(), m_systems.end(), &system) != m_systems.end()) return;
    m_systems.push_back(&system);
    system.added(*this);
}

void Engine::removeSystem(System& system) {
    // The system is already out of the list when `removed` runs, so findSystem no longer returns
    // it there.
    if (std::erase(m_systems, &system) > 0) system.removed(*this);
}

bool Engine::request(const SceneCatalog::Entry* e, const std::string& asked) {
    if (!e) {
        Log::error("no scene " + asked + " in this build");
        return false;
    }
    // Switching here would destroy the scene whose code is running. One entry is kept, so of two
    // requests in a frame the later wins.
    if (m_inFrame || m_callDepth > 0) m_pending = e;
    else switchTo(*e);
    return true;
}

bool Engine::loadScene(std::string_view name) {
    return request(m_catalog.find(name), "named \"" + std::string(name) + "\"");
}

bool Engine::loadScene(int buildIndex) {
    return request(m_catalog.find(buildIndex), "with build index " + std::to_string(buildIndex));
}

bool Engine::reloadScene() {
    if (!m_scene) return false;
    return loadScene(m_scene->name());
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(std::string_view name) {
    const auto* e = m_catalog.find(name);
    if (!e) {
        Log::error("no scene named \"" + std::string(name) + "\" in this build");
        return nullptr;
    }
    // Replaces a load still waiting; the handle of that one stops where it is and its isDone stays
    // false.
    m_async = std::make_shared<AsyncLoad>();
    m_async->m_scene = e->name;
    m_asyncEntry = e;
    return m_async;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int buildIndex) {
    const auto* e = m_catalog.find(buildIndex);
    if (!e) {
        Log::error("no scene with build index " + std::to_string(buildIndex) + " in this build");
        return nullptr;
    }
    return loadSceneAsync(e->name);
}

// `entry` refers to the catalog's own list node, not to m_pending or m_asyncEntry, so clearing
// those first leaves it valid.
void Engine::switchTo(const SceneCatalog::Entry& entry) {
    // Any change, asked for directly or finishing a background load, ends
    // whatever load was still waiting.
    m_pending = nullptr;
    m_async.reset();
    m_asyncEntry = nullptr;
    if (m_scene) {
        for (auto* s : m_systems) s->sceneUnloading(*m_scene);
        m_scene->unloadAll();
        m_scene.reset();
    }
    // Managers publish themselves again when the next scene starts; until
    // then nobody may reach the old ones.
    Registry::global().resetInstances();
    m_input.releaseAll();
    m_scene = std::make_unique<Scene>(*this, entry.name, entry.buildIndex);
    m_time.markSceneStart();
    m_scene->scheduler().setClock(m_time.gameTime(), m_time.realTime(), m_time.frameCount());
    m_scene->beginBuild();
    if (entry.build) entry.build(*m_scene);
    m_scene->endBuild();
    // By index, since a sceneLoaded that calls ensureSystem can grow the vector and would
    // invalidate iterators.
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->sceneLoaded(*m_scene);
    Log::info("scene \"" + entry.name + "\" loaded");
    if (onSceneLoaded) onSceneLoaded(*m_scene);
}

void Engine::advanceAsync() {
    if (!m_async || !m_asyncEntry) return;
    auto& a = *m_async;
    ++a.m_framesElapsed;
    // With m_asyncFrames at 6, the first frame gives 0.15, the sixth 0.9, and the seventh
    // switches.
    a.m_progress = std::min(0.9f, 0.9f * static_cast<float>(a.m_framesElapsed) / static_cast<float>(m_asyncFrames));
    if (a.m_framesElapsed > m_asyncFrames) {
        // switchTo resets m_async, so this copy keeps the handle alive for the two writes after
        // it.
        auto done = m_async;
        switchTo(*m_asyncEntry);
        done->m_progress = 1.0f;
        done->m_done = true;
    }
}

void Engine::applyPendingChange() {
    if (m_pending) switchTo(*m_pending);
    else advanceAsync();
}

Engine::CallScope::~CallScope() {
    // An inner scope leaves the change to the outermost one, and a scope closed during a frame
    // leaves it to the end of step.
    if (--m_engine.m_callDepth == 0 && !m_engine.m_inFrame && m_engine.m_pending) {
        m_engine.switchTo(*m_engine.m_pending);
    }
}

Frame Engine::currentFrame() const {
    Frame f;
    f.dt = m_time.deltaTime();
    f.realDt = m_time.realDeltaTime();
    f.time = m_time.gameTime();
    f.realTime = m_time.realTime();
    f.timeScale = m_time.timeScale();
    f.frameCount = m_time.frameCount();
    return f;
}

void Engine::step(double realSeconds) {
    if (!m_scene) {
        if (const auto* first = m_catalog.first()) switchTo(*first);
        else return;
    }
    // Until this is cleared, scene requests are just noted, which keeps `scene` and `sched` valid
    // through the whole frame.
    m_inFrame = true;
    const int steps = m_time.beginFrame(realSeconds);
    Scene& scene = *m_scene;
    auto& sched = scene.scheduler();
    sched.setClock(m_time.gameTime(), m_time.realTime(), m_time.frameCount());
    m_input.beginFrame(m_time.realTime());
    const Frame frame = currentFrame();

    scene.runStarts();
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->beginFrame(scene, frame);

    for (int i = 0; i < steps; ++i) {
        m_time.consumeFixedStep();
        Frame step = frame;
        step.dt = Time::kFixedStep;
        step.time = m_time.fixedTime();
        scene.runPhysicsHooks(step);
        for (size_t k = 0; k < m_systems.size(); ++k) m_systems[k]->physicsStep(scene, step);
        scene.runStarts();
    }

    scene.runFrameHooks(frame);
    sched.runFramePhase();
    scene.runLateHooks(frame);
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->afterLate(scene, frame);
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->render(scene, frame);
    sched.runEndOfFramePhase();
    scene.processDestroys();
    m_inFrame = false;
    applyPendingChange();
}

}  // namespace platform
