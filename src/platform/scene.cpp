/*
 * Runs the life of a scene's object tree: building it, waking and starting components, calling
 * frame hooks, answering lookups and tearing it down. Activation wakes and enables components and
 * queues new behaviours; runStarts then starts them and puts them on the hook lists that the run
 * passes walk. Destruction is queued, and processDestroys tells components before their memory is
 * freed. Hooks may change the scene while it is being walked, so the code holds Refs, loops by
 * index and re-checks flags after calling out. Tag and kind lookups are cached against a structure
 * version, which each change to the tree has to invalidate through the touch functions.
 */
#include "platform/scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace platform {

namespace {
// How many hooks ahead the frame loop asks for a behaviour's memory.
constexpr size_t kPrefetchAhead = 16;
}  // namespace

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : m_engine(engine), m_name(std::move(name)), m_buildIndex(buildIndex) {}

// Unloading here lets onDisable and onDestroy run while the scheduler, queues and lists still
// exist.
Scene::~Scene() { unloadAll(); }

Time& Scene::time() const { return m_engine.time(); }
Random& Scene::random() const { return m_engine.random(); }

Object& Scene::createObject(std::string name, Object* parent) {
    auto o = std::make_unique<Object>(*this, std::move(name));
    Object& ref = *o;
    adopt(std::move(o), parent);
    // Set directly, with no activation pass: the new object has no components to wake yet. The
    // reference stays good after the move because adopt moves the pointer, not the object.
    ref.m_activeInHierarchy = ref.m_activeSelf && (!parent || parent->m_activeInHierarchy);
    return ref;
}

// Hands ownership of the object and its subtree to the caller. Returns null, with the parent link
// unchanged, if the object is not in the list it should be in.
std::unique_ptr<Object> Scene::detach(Object& o) {
    touchObject(o, true);
    auto& list = o.m_parent ? o.m_parent->m_children : m_roots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &o) {
            auto out = std::move(*it);
            list.erase(it);
            o.m_parent = nullptr;
            o.transform().touched();  // its world pose was its old parent's
            return out;
        }
    }
    return nullptr;
}

void Scene::adopt(std::unique_ptr<Object> o, Object* parent, size_t index) {
    touchObject(*o, true);
    o->m_parent = parent;
    o->transform().touched();
    auto& list = parent ? parent->m_children : m_roots;
    // The default index is SIZE_MAX, so a caller that gives none appends.
    if (index >= list.size()) list.push_back(std::move(o));
    else list.insert(list.begin() + static_cast<long>(index), std::move(o));
}

void Scene::endBuild(Object* onlyTree) {
    if (m_building > 0) --m_building;
    // Builds nest, and only the outermost end activates. A spawn inside a scene builder takes the
    // count from 1 to 2 and back to 1, returns here, and its tree wakes when the outer build ends.
    if (m_building > 0) return;
    if (onlyTree) {
        activateTree(*onlyTree);
    } else {
        // Looped by index because an onAwake or onEnable may create roots and reallocate the
        // vector. Components already awake and enabled are not told again, since their flags are
        // set.
        for (size_t i = 0; i < m_roots.size(); ++i) activateTree(*m_roots[i]);
    }
}

// Parents go before children, because a child's active state is derived from its parent's. The
// object is re-checked before each component, as the previous one's onAwake or onEnable may have
// deactivated it.
void Scene::activateTree(Object& o) {
    Ref<Object> self(&o);
    touchObject(o, false);
    o.m_activeInHierarchy = o.m_activeSelf && (!o.m_parent || o.m_parent->m_activeInHierarchy);
    if (!o.m_activeInHierarchy) return;
    for (size_t i = 0; i < o.m_components.size() && self && o.m_activeInHierarchy; ++i) {
        Component& c = *o.m_components[i];
        if (!c.m_removed) componentActivated(c);
    }
    if (!self) return;
    for (size_t i = 0; i < o.m_children.size(); ++i) activateTree(*o.m_children[i]);
}

Object& Scene::spawn(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation, Object* parent) {
    beginBuild();
    Object& root = createObject(tmpl.name, parent);
    if (tmpl.build) tmpl.build(root);
    // The pose is set after the builder, so it overrides one the builder gave the root, and before
    // endBuild, so onAwake already sees it when no outer build is open.
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    endBuild(&root);
    return root;
}

// ---- life cycle -------------------------------------------------------------

// Awake once; then enabled while the object is active and the component
// enabled. A behaviour is queued for its start on its first enable and joins
// the hook lists only once started.
void Scene::componentActivated(Component& c) {
    Ref<Component> alive(&c);
    if (!c.m_awoken) {
        c.m_awoken = true;
        c.onAwake();
        if (!alive || !c.m_object->m_activeInHierarchy) return;
    }
    if (c.m_enabled && !c.m_enableFired && c.m_object->m_activeInHierarchy && !c.m_removed) {
        // Set before the call so that a disable from inside onEnable is still matched by an
        // onDisable. That clears the flag again, and the check below then keeps the behaviour out
        // of the queue and lists.
        c.m_enableFired = true;
        c.onEnable();
        if (!alive || !c.m_enableFired) return;
        if (auto* b = dynamic_cast<Behaviour*>(&c)) {
            if (b->m_started) {
                listHooks(*b);
            } else if (!b->m_startQueued) {
                // Keeps one entry per behaviour when it is switched off and on several times
                // before its start.
                b->m_startQueued = true;
                m_startQueue.emplace_back(b);
            }
        }
    }
}

void Scene::componentDeactivated(Component& c, bool objectWentInactive) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    // Sequences stop only when the object goes inactive; disabling just the component leaves them
    // running. This comes before the early return so that an already disabled behaviour loses its
    // sequences too.
    if (b && objectWentInactive) m_scheduler.stopAll(*b);
    if (!c.m_enableFired) return;
    // Cleared before onDisable, so a nested or repeated deactivation does not call it twice.
    c.m_enableFired = false;
    if (b) unlistHooks(*b);
    c.onDisable();
}

void Scene::runStarts() {
    // Starts may enable more behaviours; those start in the same pass.
    for (size_t i = 0; i < m_startQueue.size(); ++i) {
        // Copied out of the queue, because onStart may append to it and move its storage.
        Ref<Component> ref = m_startQueue[i];
        Component* c = ref.get();
        if (!c) continue;
        auto* b = static_cast<Behaviour*>(c);
        // Cleared even when the start is skipped below, so a behaviour disabled while waiting is
        // queued again on its next enable.
        b->m_startQueued = false;
        if (b->m_started || !b->m_enableFired) continue;
        b->m_started = true;
        b->onStart();
        if (ref && b->m_enableFired) listHooks(*b);
    }
    m_startQueue.clear();
}

// A slot of zero or more means the behaviour is already on that list, so listing twice adds no
// duplicate.
void Scene::listHooks(Behaviour& b) {
    for (size_t k = 0; k < kHookKinds; ++k) {
        if (b.m_hookUnused[k] || b.m_hookSlot[k] >= 0) continue;
        auto& items = m_hooks[k].items;
        b.m_hookSlot[k] = static_cast<int>(items.size());
        items.push_back(&b);
    }
}

void Scene::unlist(Behaviour& b, HookKind kind) {
    int& slot = b.m_hookSlot[static_cast<size_t>(kind)];
    if (slot < 0) return;
    HookList& list = hooks(kind);
    // Leaves a hole instead of erasing, since erasing would shift entries under a running pass and
    // make the other behaviours' slots wrong.
    list.items[static_cast<size_t>(slot)] = nullptr;
    list.dirty = true;
    slot = -1;
}

void Scene::unlistHooks(Behaviour& b) {
    for (size_t k = 0; k < kHookKinds; ++k) unlist(b, static_cast<HookKind>(k));
}

void Scene::dropUnusedHook(Behaviour& b, HookKind kind) {
    // Remembered on the behaviour, so listHooks passes over this kind when it is enabled again.
    b.m_hookUnused[static_cast<size_t>(kind)] = true;
    unlist(b, kind);
}

// Slides live entries down in order and rewrites their slots. With a hole at index 1 of three
// entries, the last moves from slot 2 to slot 1 and the size becomes 2.
void Scene::compact(HookKind kind) {
    HookList& list = hooks(kind);
    const size_t k = static_cast<size_t>(kind);
    size_t out = 0;
    for (Behaviour* b : list.items) {
        if (!b) continue;
        b->m_hookSlot[k] = static_cast<int>(out);
        list.items[out++] = b;
    }
    list.items.resize(out);
    list.dirty = false;
}

// A behaviour unlisted during the pass becomes null and is skipped at once. If it is listed again
// it goes to the end, past the count taken here, and runs next pass. Compaction waits until the
// loop is done because it moves entries.
template <class Run>
void Scene::runHooks(HookKind kind, Run run) {
    HookList& list = hooks(kind);
    // Behaviours listed during the pass wait for the next one.
    const size_t n = list.items.size();
    Behaviour* const* items = list.items.data();
    for (size_t i = 0; i < n; ++i) {
        // Behaviours live wherever their objects were allocated, so the list
        // walks memory out of order; ask for one a little ahead while this
        // one runs, or large scenes wait on memory for every hook.
        if (i + kPrefetchAhead < n) __builtin_prefetch(items[i + kPrefetchAhead]);
        if (Behaviour* b = items[i]) run(*b);
        // Re-read the data pointer only when the list grew under us.
        if (items != list.items.data()) items = list.items.data();
    }
    if (list.dirty) compact(kind);
}

void Scene::runPhysicsHooks(const Frame& step) {
    runHooks(HookKind::Physics, [&](Behaviour& b) { Hooks::physicsStep(b, step); });
}

void Scene::runFrameHooks(const Frame& frame) {
    runHooks(HookKind::Frame, [&](Behaviour& b) { Hooks::frame(b, frame); });
}

void Scene::runLateHooks(const Frame& frame) {
    runHooks(HookKind::Late, [&](Behaviour& b) { Hooks::lateFrame(b, frame); });
}

// ---- destruction ----------------------------------------------------------------

void Scene::destroy(Object& object, float delay) {
    if (delay > 0.0f) {
        m_delayedDestroys.push_back({Ref<Object>(&object), m_engine.time().gameTime() + Time::delaySeconds(delay)});
        return;
    }
    if (object.m_destroying) return;
    touchObject(object, true);
    // Marking the whole tree hides it from tag lookups right away and makes a later destroy of one
    // of its marked objects a no-op.
    object.visit([](Object& o) { o.m_destroying = true; });
    m_destroyQueue.emplace_back(&object);
}

void Scene::destroy(Component& component) {
    if (component.m_removed) return;
    touchComponent(component);
    // The flag stops activation from enabling the component while it waits to be removed.
    component.m_removed = true;
    m_removeQueue.emplace_back(&component);
}

// Tells the tree but frees nothing; the caller does that. Components are gathered as Refs first,
// because the hooks called below may change the tree.
void Scene::destroyTree(Object& o) {
    // Everything in the tree is disabled first, then told it is destroyed.
    std::vector<Ref<Component>> comps;
    o.visit([&](Object& x) {
        for (auto& c : x.m_components) comps.emplace_back(c.get());
    });
    for (auto& r : comps) {
        if (Component* c = r.get()) componentDeactivated(*c, true);
    }
    for (auto& r : comps) {
        if (Component* c = r.get()) {
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                // Stopped again because an onDisable in the first pass may have started new
                // sequences.
                m_scheduler.stopAll(*b);
                m_scheduler.cancelAllInvokes(*b);
                unlistHooks(*b);
            }
            // A component that never woke is not told of its destruction.
            if (c->m_awoken) c->onDestroy();
        }
    }
}

void Scene::processDestroys() {
    const double now = m_engine.time().gameTime();
    for (auto& d : m_delayedDestroys) {
        // The small slack absorbs rounding in the summed times. The nested call has no delay, so
        // it adds to the destroy queue and not to the list being walked.
        if (d.object && d.due <= now + 1e-9) {
            destroy(*d.object);
            d.object.reset();
        }
    }
    std::erase_if(m_delayedDestroys, [](const PendingDestroy& d) { return !d.object; });

    // onDisable/onDestroy may destroy more; keep going until nothing is left,
    // with a bound so a pathological chain cannot hang the frame.
    for (int round = 0; round < 64 && (!m_removeQueue.empty() || !m_destroyQueue.empty()); ++round) {
        // Taken out whole, so requests made by the hooks below land in an empty queue and are
        // handled next round. Requests left after the last round stay queued for the next call.
        auto removals = std::move(m_removeQueue);
        m_removeQueue.clear();
        for (auto& r : removals) {
            Component* c = r.get();
            if (!c) continue;
            componentDeactivated(*c, true);
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                m_scheduler.cancelAllInvokes(*b);
                unlistHooks(*b);
            }
            if (c->m_awoken) c->onDestroy();
            // onDestroy is outside code, so the component is checked again before it is used.
            if (!r) continue;
            touchComponent(*c);
            auto& list = c->m_object->m_components;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto objects = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        // A child queued before its parent goes with the parent's tree;
        // destroying both trees would tell the child's behaviours twice.
        if (objects.size() > 1) {
            std::unordered_set<const Object*> queued;
            for (auto& r : objects) queued.insert(r.get());
            std::erase_if(objects, [&](const Ref<Object>& r) {
                const Object* o = r.get();
                if (!o) return true;
                for (const Object* p = o->parent(); p; p = p->parent()) {
                    if (queued.count(p)) return true;
                }
                return false;
            });
        }
        // Each tree in the batch is told before one is freed, so an onDestroy can still reach
        // objects of another tree in the same batch.
        for (auto& r : objects) {
            if (Object* o = r.get()) destroyTree(*o);
        }
        for (auto& r : objects) {
            if (Object* o = r.get()) {
                auto owned = detach(*o);
                owned.reset();
            }
        }
    }
}

// The guard ignores a nested unload from a hook. Trees are told while the roots are still owned,
// and the queues are emptied afterwards, so destroy requests made by those hooks are dropped with
// the rest.
void Scene::unloadAll() {
    if (m_unloading) return;
    m_unloading = true;
    std::vector<Ref<Object>> roots;
    for (auto& r : m_roots) roots.emplace_back(r.get());
    for (auto& r : roots) {
        if (r) destroyTree(*r);
    }
    m_scheduler.clear();
    for (auto& list : m_hooks) list = {};
    m_startQueue.clear();
    // Cached queries hold raw pointers, so they must go stale before the objects are freed.
    touchStructure();
    m_roots.clear();
    m_destroyQueue.clear();
    m_removeQueue.clear();
    m_delayedDestroys.clear();
    m_unloading = false;
}

// ---- queries ------------------------------------------------------------------

Object* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        Object* o = findPath(nameOrPath);
        return (o && o->activeInHierarchy()) ? o : nullptr;
    }
    Object* found = nullptr;
    for (const auto& r : m_roots) {
        r->visit([&](Object& o) {
            // The visit cannot be stopped early, so later matches are ignored here to keep the
            // first.
            if (!found && o.name() == nameOrPath && !o.destroying()) found = &o;
        }, false);
        if (found) break;
    }
    return found;
}

// For "/Level/Door" the leading slash is dropped, roots named "Level" are tried in order, and each
// is asked for "Door". A root without that child does not end the search, so several roots may
// share a name.
Object* Scene::findPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : m_roots) {
        if (r->name() != first || r->destroying()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Object* o = r->findChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

void Scene::touchComponent(const Component& c) {
    for (auto& [key, q] : m_kindQueries) {
        // Version 0 marks a query stale, as the structure version starts at 1 and counts up.
        // Queries already stale are not asked.
        if (q.version == m_structure && q.matches && q.matches(c)) q.version = 0;
    }
}

void Scene::touchTag(std::string_view tag) {
    if (m_tagQueries.empty()) return;
    if (auto it = m_tagQueries.find(std::string(tag)); it != m_tagQueries.end()) it->second.version = 0;
}

void Scene::touchObject(Object& o, bool subtree) {
    // Past a few dozen objects (a level's whole tree coming up), asking
    // every query of every component costs more than walking again.
    constexpr size_t kMostObjects = 64;
    size_t seen = 0;
    auto one = [&](Object& x) {
        if (++seen > kMostObjects) return;
        for (const auto& c : x.m_components) touchComponent(*c);
        touchTag(x.tag());
    };
    if (subtree) {
        o.visit(one, true);
    } else {
        one(o);
    }
    // Bumping the version makes every cached query stale at once. A subtree of 64 objects is
    // handled one by one; the 65th leads here.
    if (seen > kMostObjects) touchStructure();
}

// Active objects that are not being destroyed, cached per tag. The reference is to the cache's own
// list, which a later walk refills, so findAllWithTag gives out a copy.
const std::vector<Object*>& Scene::tagQuery(std::string_view tag) const {
    auto it = m_tagQueries.find(std::string(tag));
    if (it == m_tagQueries.end()) it = m_tagQueries.emplace(std::string(tag), TagQuery{}).first;
    TagQuery& q = it->second;
    if (q.version != m_structure) {
        ++m_queryWalks;
        q.items.clear();
        visit([&](Object& o) {
            if (o.tag() == tag && !o.destroying()) q.items.push_back(&o);
        }, false);
        q.version = m_structure;
    }
    return q.items;
}

Object* Scene::findWithTag(std::string_view tag) const {
    const auto& items = tagQuery(tag);
    return items.empty() ? nullptr : items.front();
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const { return tagQuery(tag); }

int Scene::countWithTag(std::string_view tag) const { return static_cast<int>(tagQuery(tag).size()); }

// Not cached: each call walks the scene. Components without class info are passed over.
Component* Scene::findFirstOfClass(const ClassInfo& cls, bool includeInactive) const {
    Component* found = nullptr;
    visit([&](Object& o) {
        if (found || o.destroying()) return;
        for (const auto& c : o.components()) {
            const ClassInfo* ci = c->classInfo();
            if (ci && ci->derivesFrom(cls)) {
                found = c.get();
                return;
            }
        }
    }, includeInactive);
    return found;
}

}  // namespace platform
