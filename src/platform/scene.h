#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/frame.h"
#include "platform/object.h"
#include "platform/scheduler.h"

namespace platform {

class Engine;
class Random;
class Time;
struct ClassInfo;

// An object tree defined once in code and spawned many times. The builder
// fills the root it is given (components, children, field values); the engine
// runs awake/enabled once the whole tree exists.
struct Template {
    std::string name;
    std::function<void(Object& root)> build;
};

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }
    Engine& engine() const { return m_engine; }
    Time& time() const;
    Random& random() const;
    Scheduler& scheduler() { return m_scheduler; }

    Object& createObject(std::string name, Object* parent = nullptr);
    Object& spawn(const Template& tmpl, const glm::vec3& position = {}, const glm::quat& rotation = {1, 0, 0, 0},
                  Object* parent = nullptr);
    // Deferred to the end of the frame (or `delay` game seconds later).
    void destroy(Object& object, float delay = 0.0f);
    void destroy(Component& component);

    const std::vector<std::unique_ptr<Object>>& roots() const { return m_roots; }
    // Active objects only, by name; a name with '/' is a path from a root.
    Object* find(std::string_view nameOrPath) const;
    // A path of names from a root, inactive objects included.
    Object* findPath(std::string_view path) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    int countWithTag(std::string_view tag) const;
    template <class T>
    T* findFirst(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const;
    Component* findFirstOfClass(const ClassInfo& cls, bool includeInactive = true) const;

    template <class F>
    void visit(F&& f, bool includeInactive = true) const {
        for (size_t i = 0; i < m_roots.size(); ++i) m_roots[i]->visit(f, includeInactive);
    }

    // While building (a scene builder, a template), objects and components
    // are put together silently; the life cycle starts when building ends.
    void beginBuild() { ++m_building; }
    void endBuild(Object* onlyTree = nullptr);
    bool building() const { return m_building > 0; }

    // ---- driven by the engine ----
    void runStarts();
    void runPhysicsHooks(const Frame& step);
    void runFrameHooks(const Frame& frame);
    void runLateHooks(const Frame& frame);
    void processDestroys();
    void unloadAll();
    size_t behaviourCount() const { return hooks(HookKind::Frame).items.size(); }

    // ---- used by objects and components ----
    void componentActivated(Component& c);
    void componentDeactivated(Component& c, bool objectWentInactive);
    // A behaviour's default hook ran: it has no such hook, so it leaves that
    // list for good.
    void dropUnusedHook(Behaviour& b, HookKind kind);

    // Every change to what the queries below can see (an object made, moved,
    // (de)activated, retagged or destroyed; a component added or removed)
    // bumps this, so a query asked again on an unchanged tree answers from
    // its last walk instead of walking every object with a cast per component.
    void touchStructure() { ++m_structure; }
    uint64_t structureVersion() const { return m_structure; }
    // The same for a change to one object (with subtree, to all below it
    // too) or one component: only the cached queries that change can touch
    // walk again. A spawned round then leaves the cameras' and canvases'
    // answers standing.
    void touchObject(Object& o, bool subtree);
    void touchComponent(const Component& c);
    void touchTag(std::string_view tag);
    // How many whole-scene walks the kind and tag queries have made.
    uint64_t queryWalks() const { return m_queryWalks; }

private:
    friend class Object;
    struct KindQuery {
        uint64_t version = 0;
        bool (*matches)(const Component&) = nullptr;  // is it a T?
        std::vector<void*> items;  // each a T* of the query's T, in tree order
    };
    struct KindKey {
        std::type_index type;
        bool includeInactive;
        bool operator==(const KindKey&) const = default;
    };
    struct KindKeyHash {
        size_t operator()(const KindKey& k) const { return k.type.hash_code() * 2 + (k.includeInactive ? 1 : 0); }
    };
    struct TagQuery {
        uint64_t version = 0;
        std::vector<Object*> items;
    };
    template <class T>
    const std::vector<void*>& kindQuery(bool includeInactive) const;
    template <class T>
    static bool isKind(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    const std::vector<Object*>& tagQuery(std::string_view tag) const;

    // Behaviours with one kind of hook, in listing order; a behaviour taken
    // off leaves a hole until the list is next compacted after its pass.
    struct HookList {
        std::vector<Behaviour*> items;
        bool dirty = false;
    };
    HookList& hooks(HookKind kind) { return m_hooks[static_cast<size_t>(kind)]; }
    const HookList& hooks(HookKind kind) const { return m_hooks[static_cast<size_t>(kind)]; }
    template <class Run>
    void runHooks(HookKind kind, Run run);
    void listHooks(Behaviour& b);
    void unlist(Behaviour& b, HookKind kind);
    void unlistHooks(Behaviour& b);
    void compact(HookKind kind);
    void destroyTree(Object& o);
    void activateTree(Object& o);
    std::unique_ptr<Object> detach(Object& o);
    void adopt(std::unique_ptr<Object> o, Object* parent, size_t index = SIZE_MAX);

    Engine& m_engine;
    std::string m_name;
    int m_buildIndex;
    std::vector<std::unique_ptr<Object>> m_roots;
    Scheduler m_scheduler;
    int m_building = 0;

    std::vector<Ref<Component>> m_startQueue;
    std::array<HookList, kHookKinds> m_hooks;

    struct PendingDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<PendingDestroy> m_delayedDestroys;
    std::vector<Ref<Object>> m_destroyQueue;
    std::vector<Ref<Component>> m_removeQueue;
    bool m_unloading = false;
    uint64_t m_structure = 1;
    mutable uint64_t m_queryWalks = 0;
    mutable std::unordered_map<KindKey, KindQuery, KindKeyHash> m_kindQueries;
    mutable std::unordered_map<std::string, TagQuery> m_tagQueries;
};

template <class T>
const std::vector<void*>& Scene::kindQuery(bool includeInactive) const {
    KindQuery& q = m_kindQueries[KindKey{std::type_index(typeid(T)), includeInactive}];
    if (q.version != m_structure) {
        q.matches = &isKind<T>;
        ++m_queryWalks;
        q.items.clear();
        visit([&](Object& o) {
            for (auto* c : o.getComponents<T>()) q.items.push_back(static_cast<void*>(c));
        }, includeInactive);
        q.version = m_structure;
    }
    return q.items;
}

template <class T>
T* Scene::findFirst(bool includeInactive) const {
    const auto& items = kindQuery<T>(includeInactive);
    return items.empty() ? nullptr : static_cast<T*>(items.front());
}

template <class T>
std::vector<T*> Scene::findAll(bool includeInactive) const {
    const auto& items = kindQuery<T>(includeInactive);
    std::vector<T*> out;
    out.reserve(items.size());
    for (void* c : items) out.push_back(static_cast<T*>(c));
    return out;
}

}  // namespace platform
