/*
 * Builds the hooks through which the match flow reaches the level manager by registered names.
 * Each hook captures the holder and class name, finds the component again on each call, then reads
 * a field or calls an operation on it. A missing component passes through the helpers as null and
 * an empty value, so each hook ends in its own fallback instead of failing.
 */
#include "match/level_link.h"

#include <array>
#include <utility>

namespace {

using namespace platform;

// The holder's own component wins; the class's static "instance" field is tried only when the
// holder is gone or lacks one.
Component* resolve(const Ref<Object>& holder, const std::string& className) {
    if (Object* o = holder.get()) {
        if (Component* c = o->getComponent(className)) return c;
    }
    const ClassInfo* cls = Registry::global().find(className);
    const FieldInfo* published = cls ? cls->field("instance") : nullptr;
    if (!published || !published->isStatic) return nullptr;
    ObjectRef ref;
    if (!published->get(nullptr, 0).toRef(ref)) return nullptr;
    return ref.component.get();
}

const FieldInfo* fieldOf(Component* c, std::string_view name) {
    const ClassInfo* cls = c ? c->classInfo() : nullptr;
    return cls ? cls->field(name) : nullptr;
}

// Lists give an empty value here, since their entries need an index; a static field is read with a
// null component.
Value read(Component* c, std::string_view name) {
    const FieldInfo* f = fieldOf(c, name);
    if (!f || f->isList) return {};
    return f->get(f->isStatic ? nullptr : c, 0);
}

const char* levelListOf(LevelSet set) {
    switch (set) {
        case LevelSet::Truck: return "Levels_Truck";
        case LevelSet::Point: return "Levels_Point";
        case LevelSet::Multiplayer: return "multiplayer_env";
        // Career, Zombie and Titan all count the same "Levels" list.
        default: return "Levels";
    }
}

}  // namespace

LevelLink LevelLink::byName(Object& holderObject, std::string className) {
    const Ref<Object> holder(&holderObject);
    LevelLink link;
    link.object = [holder, className](std::string_view field) -> Object* {
        ObjectRef ref;
        if (!read(resolve(holder, className), field).toRef(ref)) return nullptr;
        return ref.get();
    };
    link.number = [holder, className](std::string_view field, int fallback) {
        const Value v = read(resolve(holder, className), field);
        // Bools are told apart by type first, so a flag reads as 1 or 0 and a false one does not
        // turn into the fallback.
        if (bool b = false; v.type() == ValueType::Bool && v.toBool(b)) return b ? 1 : 0;
        int n = fallback;
        return v.toInt(n) ? n : fallback;
    };
    link.call = [holder, className](std::string_view op) {
        Component* c = resolve(holder, className);
        if (!c || !c->hasOperation(op)) return false;
        return c->call(op);
    };
    link.levelCount = [holder, className](LevelSet set) {
        Component* c = resolve(holder, className);
        const FieldInfo* f = fieldOf(c, levelListOf(set));
        if (!f || !f->isList) return 0;
        return static_cast<int>(f->count(c));
    };
    link.reward = [holder, className]() {
        ObjectRef level;
        // A failed conversion leaves level null, which leads to the warning and the default below.
        read(resolve(holder, className), "activeLevel").toRef(level);
        Component* stats = level.get() ? level.get()->getComponent("LevelStats") : nullptr;
        int reward = 0;
        // A stored reward of 0 is paid as 0; the default of 500 is only for a reward that cannot
        // be read.
        if (stats && read(stats, "reward").toInt(reward)) return reward;
        Log::warning(std::string("LevelStats.reward: no level data on ") +
                     (level.get() ? level.get()->name() : std::string("an absent active level")) + ", paying " +
                     std::to_string(kDefaultLevelReward));
        return kDefaultLevelReward;
    };
    // The clock is looked up on the holder alone, without the published instance as a second
    // choice.
    link.restartClock = [holder]() {
        Object* o = holder.get();
        Component* timer = o ? o->getComponent("Timer") : nullptr;
        float left = 0.0f;
        // A clock with time left is not touched: 12 seconds stay 12, while one that ended at -0.01
        // starts again from 60.
        if (!timer || !read(timer, "timeLeft").toFloat(left) || left > 0.0f) return;
        const std::array<Value, 1> from{Value(kReviveClockSeconds)};
        timer->callWith("StartTimer", from);
    };
    link.revivePlayer = [holder, className]() {
        Component* c = resolve(holder, className);
        if (!c || !c->hasOperation("RevivePlayer")) return;
        const std::array<Value, 1> health{Value(kReviveHealth)};
        c->callWith("RevivePlayer", health);
    };
    return link;
}
