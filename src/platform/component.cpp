/*
 * Gives components their memory from free lists by size, and defines the parts of Component and
 * Behaviour that need the full scene, object and registry types. A change of the enabled flag
 * becomes an activation or deactivation by the scene, and calls by name go through the class
 * record the registry holds for the component's dynamic type. Timed sequences and delayed calls
 * are passed on to the scheduler of the behaviour's scene. The transform, scene and scheduler
 * calls use m_object unchecked, so the component must already be attached to an object.
 */
#include "platform/component.h"

#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace platform {

// ---- component slabs ------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
#define MD_COMPONENT_SLABS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the sanitizer with __SANITIZE_ADDRESS__ and Clang through __has_feature, hence two
// tests. The nested #if keeps compilers without __has_feature from having to parse the call.
#define MD_COMPONENT_SLABS 0
#endif
#endif
#ifndef MD_COMPONENT_SLABS
#define MD_COMPONENT_SLABS 1
#endif

#if MD_COMPONENT_SLABS
namespace {
// Slot sizes are multiples of this, so each slot keeps the alignment of its slab's start and has
// room for a FreeSlot link.
constexpr std::size_t kGrain = 16;       // the heap's own alignment
constexpr std::size_t kLargest = 512;    // bigger components use the heap
constexpr std::size_t kSlabBytes = 64 * 1024;

// The link lives in the unused slot's own bytes, so it is valid only until the slot is handed out.
struct FreeSlot {
    FreeSlot* next;
};

// Never destroyed: components may outlive every other static.
FreeSlot** freeLists() {
    // Entry n holds slots of n * 16 bytes, which makes 33 entries for sizes up to 512. The
    // trailing () sets them all to null, meaning empty.
    static FreeSlot** lists = new FreeSlot*[kLargest / kGrain + 1]();
    return lists;
}

// Cuts one slab into slots and puts them all on the list. With 48-byte slots, 65536 / 48 gives
// 1365 slots and leaves 16 bytes unused. Slabs are not handed back to the heap; their slots only
// return to the lists.
void refill(FreeSlot*& list, std::size_t slotBytes) {
    char* slab = static_cast<char*>(::operator new(kSlabBytes));
    const std::size_t count = kSlabBytes / slotBytes;
    // Threaded from the back, so components made one after another get
    // rising addresses.
    for (std::size_t i = count; i-- > 0;) {
        auto* slot = reinterpret_cast<FreeSlot*>(slab + i * slotBytes);
        slot->next = list;
        list = slot;
    }
}
}  // namespace

void* Component::operator new(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    // Rounds up to whole grains: 100 bytes give (100 + 15) / 16 = 7, a 112-byte slot. operator
    // delete must compute the same class.
    const std::size_t sizeClass = (size + kGrain - 1) / kGrain;
    FreeSlot*& list = freeLists()[sizeClass];
    if (!list) refill(list, sizeClass * kGrain);
    FreeSlot* slot = list;
    list = slot->next;
    return slot;
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    // The virtual destructor makes `size` that of the dynamic type, the same value operator new
    // received, so both take the same branch and the same list.
    if (size > kLargest) {
        ::operator delete(p, size);
        return;
    }
    FreeSlot*& list = freeLists()[(size + kGrain - 1) / kGrain];
    auto* slot = static_cast<FreeSlot*>(p);
    // Overwrites the first bytes of the dead component. The list is last in, first out, so the
    // next component of this size class takes this very slot.
    slot->next = list;
    list = slot;
}
#else
// The sanitizer build keeps the heap's own checks on every component.
void* Component::operator new(std::size_t size) { return ::operator new(size); }
void Component::operator delete(void* p, std::size_t size) noexcept { ::operator delete(p, size); }
#endif

Transform& Component::transform() const { return m_object->transform(); }
Scene& Component::scene() const { return m_object->scene(); }

// Setting the same value again does nothing, so the scene hears of real changes only. Before
// attachment, during a scene build and after removal the flag is stored without telling the scene.
void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_object || m_object->scene().building() || m_removed) return;
    if (enabled) {
        // Under an inactive object, enabling only records the flag.
        if (m_object->activeInHierarchy()) m_object->scene().componentActivated(*this);
    } else {
        m_object->scene().componentDeactivated(*this, false);
    }
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_object && m_object->activeInHierarchy() && !m_removed;
}

// Caches a failed lookup too, so a class registered after the first query stays unknown to this
// component. typeid sees only the class under construction while a constructor runs, so asking
// there would cache the wrong answer.
const ClassInfo* Component::classInfo() const {
    if (!m_classLooked) {
        m_class = Registry::global().find(std::type_index(typeid(*this)));
        m_classLooked = true;
    }
    return m_class;
}

std::string Component::className() const {
    const ClassInfo* ci = classInfo();
    return ci ? ci->name : std::string(typeid(*this).name());
}

// Checks the name alone; callWith also matches the argument count, so true here does not promise
// that a call succeeds.
bool Component::hasOperation(std::string_view op) const {
    const ClassInfo* ci = classInfo();
    return ci && ci->hasOp(op);
}

// A none value means no argument at all. To pass none as a real argument, use callWith with a span
// of one.
bool Component::call(std::string_view op, const Value& arg) {
    if (arg.isNone()) return callWith(op, {});
    Value args[1] = {arg};
    return callWith(op, args);
}

bool Component::callWith(std::string_view opName, std::span<const Value> args, Value* result) {
    const ClassInfo* ci = classInfo();
    const std::string where = "\"" + (m_object ? m_object->name() : std::string("?")) + "\"";
    if (!ci) {
        Log::error("cannot call " + std::string(opName) + " on " + where + ": its class is not registered");
        return false;
    }
    const OpInfo* op = ci->op(opName, args.size());
    if (!op) {
        Log::error("cannot call " + std::string(opName) + " with " + std::to_string(args.size()) +
                   " argument(s) on " + ci->name + " of " + where + ": no such operation");
        return false;
    }
    try {
        // A static operation gets no instance. The value goes through `r`, so `*result` stays
        // untouched when invoke throws.
        Value r = op->invoke(op->isStatic ? nullptr : this, args);
        if (result) *result = std::move(r);
    } catch (const CallFailure& f) {
        Log::error("cannot call " + ci->name + "." + op->signature() + " on " + where + ": " + f.message);
        return false;
    }
    return true;
}

// ---- Behaviour ------------------------------------------------------------

SequenceHandle Behaviour::startSequence(Sequence sequence) {
    if (!object().activeInHierarchy() || object().destroying()) {
        // Deactivation stops an object's sequences, so one started while it
        // is inactive would never be resumed; refuse it out loud instead.
        Log::warning("sequence not started on inactive \"" + object().name() + "\"");
        return {};
    }
    return scene().scheduler().start(*this, std::move(sequence));
}

void Behaviour::stopSequence(SequenceHandle handle) { scene().scheduler().stop(handle); }
void Behaviour::stopAllSequences() { scene().scheduler().stopAll(*this); }
bool Behaviour::sequenceRunning(SequenceHandle handle) const { return scene().scheduler().running(handle); }

// A period of 0 marks a single call, which is why invokeRepeating turns periods of 0 or less into
// this.
void Behaviour::invoke(std::string_view op, float delay) {
    scene().scheduler().invoke(*this, op, Time::delaySeconds(delay), 0.0);
}
void Behaviour::invokeRepeating(std::string_view op, float delay, float period) {
    if (period <= 0.0f) {
        Log::error("invokeRepeating of " + std::string(op) + " on \"" + object().name() +
                   "\" needs a period above 0; called once instead");
        invoke(op, delay);
        return;
    }
    scene().scheduler().invoke(*this, op, Time::delaySeconds(delay), Time::delaySeconds(period));
}
void Behaviour::cancelInvoke(std::string_view op) { scene().scheduler().cancelInvoke(*this, op); }
void Behaviour::cancelInvoke() { scene().scheduler().cancelAllInvokes(*this); }
bool Behaviour::isInvoking(std::string_view op) const { return scene().scheduler().isInvoking(*this, op); }
bool Behaviour::isInvoking() const { return scene().scheduler().isInvoking(*this); }

// An override must not call these base versions, or the behaviour drops off the scene's list for
// that hook and never rejoins it.
void Behaviour::onFrame(const Frame&) { scene().dropUnusedHook(*this, HookKind::Frame); }
void Behaviour::onPhysicsStep(const Frame&) { scene().dropUnusedHook(*this, HookKind::Physics); }
void Behaviour::onLateFrame(const Frame&) { scene().dropUnusedHook(*this, HookKind::Late); }

}  // namespace platform
