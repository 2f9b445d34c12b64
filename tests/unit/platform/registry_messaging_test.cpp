/*
 * Checks how script-like components are reached by name: fields read and written through a class
 * table, operations called with converted arguments, and messages sent along an object tree. The
 * small behaviours at the top record what was done to them, and their registration blocks publish
 * some of their members to the registry under text names. One fixture looks up a class description
 * and works on single components; the other builds a four-level tree and counts how many receivers
 * answered. The tests compare returned flags, counts and texts with the plain C++ members, so a
 * table entry that reports success without effect is caught. Static members outlive a test, so
 * tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// A game record that travels through a message as it is.
struct RmHit {
    int amount = 0;
    std::string from;
};

class RmUnit : public Behaviour {
public:
    int health = 10;
    int pings = 0;
    std::string lastFrom;
    // Written by the methods as name plus arguments, so a test can tell which overload ran and
    // with which converted values.
    std::string lastCall;

    void Heal(int amount) {
        health += amount;
        lastCall = "Heal(" + std::to_string(amount) + ")";
    }
    std::string Describe() const { return "unit at " + std::to_string(health); }
    void TakeHit(RmHit hit) {
        health -= hit.amount;
        lastFrom = hit.from;
    }
    void Ping() { ++pings; }
};

// Adds to the unit what the table tests need: overloads, static members, object references and
// lists. Health and the hit handling come from the base, so they are found by name only through
// the base link made at registration.
class RmMech : public RmUnit {
public:
    // Overwritten by each mech that awakes, so the latest one is held here.
    static Ref<RmMech> instance;
    static int hangarSize;

    bool armed = false;
    float speed = 1.5f;
    std::string callsign = "alpha";
    glm::vec3 home{0.0f};
    Ref<Object> target;
    // Narrower than the plain object reference above: an object can be stored here only if it
    // carries a unit, while null is accepted.
    Ref<RmUnit> wingman;
    // The field test relies on exactly three entries: index 1 is writable and index 3 is the first
    // one past the end.
    std::vector<int> ammo{1, 2, 3};
    std::vector<Ref<Object>> waypoints;

    void Move() { lastCall = "Move()"; }
    // The text shows the value after conversion, so an int 3 passed by name arrives as a float and
    // is still recorded as "Move(3)".
    void Move(float distance) { lastCall = "Move(" + text::floatDefault(distance) + ")"; }
    void Move(float x, float z) { lastCall = "Move(" + text::floatDefault(x) + ", " + text::floatDefault(z) + ")"; }
    void Aim(Ref<RmUnit> at) { lastCall = "Aim(" + (at ? at->object().name() : std::string("null")) + ")"; }
    void Rename(const std::string& name) {
        callsign = name;
        lastCall = "Rename(" + name + ")";
    }
    static int Twice(int v) { return 2 * v; }

protected:
    void onAwake() override { instance = Ref<RmMech>(this); }
};

Ref<RmMech> RmMech::instance;
int RmMech::hangarSize = 4;

// A behaviour nobody registered.
class RmStranger : public Behaviour {};

}  // namespace

// Only the members listed here can be reached by name. The ping counter and the two "last" strings
// are left out, and tests read them directly in C++.
MECHDRIVE_CLASS(RmUnit) {
    cls.field("health", &RmUnit::health)
        .op("Heal", &RmUnit::Heal)
        .op("Describe", &RmUnit::Describe)
        .op("TakeHit", &RmUnit::TakeHit)
        .op("Ping", &RmUnit::Ping);
}

// Move is overloaded, so its bare member pointer would be ambiguous; each lambda picks one
// overload and all three share one name, told apart by argument count. A callable taking the mech
// first becomes an instance operation, any other a static one.
MECHDRIVE_CLASS(RmMech) {
    cls.base<RmUnit>()
        .instance(&RmMech::instance)
        .staticField("hangarSize", &RmMech::hangarSize)
        .field("armed", &RmMech::armed)
        .field("speed", &RmMech::speed)
        .field("callsign", &RmMech::callsign)
        .field("home", &RmMech::home)
        .field("target", &RmMech::target)
        .field("wingman", &RmMech::wingman)
        .field("ammo", &RmMech::ammo)
        .field("waypoints", &RmMech::waypoints)
        .op("Move", [](RmMech& m) { m.Move(); })
        .op("Move", [](RmMech& m, float distance) { m.Move(distance); })
        .op("Move", [](RmMech& m, float x, float z) { m.Move(x, z); })
        .op("Aim", &RmMech::Aim)
        .op("Rename", &RmMech::Rename)
        .op("Twice", &RmMech::Twice)
        .op("Greeting", [](const RmMech& m, std::string_view to) { return "hello " + std::string(to) + ", " + m.callsign; })
        .op("Product", [](float a, int b) { return a * static_cast<float>(b); })
        .op("Damage", [](const RmHit& hit) { return hit.amount; });
}

namespace {

// Three separate objects, one with a mech, one with a plain unit and one with neither, plus the
// mech's class description. The pointers do not own what they point at.
class Registered : public mdtest::EngineTest {
protected:
    void SetUp() override {
        load([this](Scene& s) {
            mech = &s.createObject("Mech").addComponent<RmMech>();
            buddy = &s.createObject("Buddy").addComponent<RmUnit>();
            rock = &s.createObject("Rock");
        });
        mechClass = Registry::global().find("RmMech");
        // A fatal failure during set-up keeps the test body from running, so the tests may use the
        // description without checking it again.
        ASSERT_NE(mechClass, nullptr);
    }
    ObjectRef refTo(Object& o) {
        ObjectRef r;
        // Only the object part is filled in; finding a matching component on it is left to the
        // code that takes the value.
        r.object = Ref<Object>(&o);
        return r;
    }

    RmMech* mech = nullptr;
    RmUnit* buddy = nullptr;
    Object* rock = nullptr;
    const ClassInfo* mechClass = nullptr;
};

TEST_F(Registered, FieldsReadAndWriteThroughTheTableWithLenientConversions) {
    struct Case {
        const char* field;
        size_t index;
        Value in;
        bool accepted;
        std::string readBack;  // when accepted
    };
    // The cases run in order on one mech and build on each other: health becomes 25, then 1 from
    // true, and the refused 2.5 must leave it at 1.
    const Case cases[] = {
        {"health", 0, Value(25), true, "25"},  // a field of the base class
        {"health", 0, Value(true), true, "1"},
        {"health", 0, Value(2.5f), false, ""},
        {"speed", 0, Value(3), true, "3"},  // an int where a float is wanted
        {"speed", 0, Value("fast"), false, ""},
        {"armed", 0, Value(true), true, "true"},
        {"armed", 0, Value(0), true, "false"},
        {"callsign", 0, Value("bravo"), true, "bravo"},
        {"callsign", 0, Value(5), false, ""},
        {"home", 0, Value(glm::vec3(1, 2, 3)), true, "(1, 2, 3)"},
        {"home", 0, Value(1.0f), false, ""},
        {"target", 0, Value(refTo(*rock)), true, "Rock"},
        {"target", 0, Value(ObjectRef{}), true, "null"},
        {"wingman", 0, Value(refTo(buddy->object())), true, "Buddy"},
        {"wingman", 0, Value(refTo(*rock)), false, ""},  // the rock has no unit on it
        {"ammo", 1, Value(7), true, "7"},
        {"ammo", 3, Value(7), false, ""},  // lists do not grow through the table
        {"hangarSize", 0, Value(6), true, "6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "[" + std::to_string(c.index) + "] <- " + c.in.text());
        const FieldInfo* f = mechClass->field(c.field);
        ASSERT_NE(f, nullptr);
        // A static field belongs to no component, so it is read and written with a null one.
        Component* self = f->isStatic ? nullptr : mech;
        // Kept because a refused write must leave the old text in place. For index 3 of the ammo,
        // the read past the end must also give the same text both times.
        const std::string before = f->get(self, c.index).text();
        EXPECT_EQ(f->set(self, c.index, c.in), c.accepted);
        EXPECT_EQ(f->get(self, c.index).text(), c.accepted ? c.readBack : before);
    }
    EXPECT_EQ(mech->wingman.get(), buddy);
    EXPECT_EQ(mech->ammo, (std::vector<int>{1, 7, 3}));
    EXPECT_EQ(RmMech::hangarSize, 6);
    // The static would otherwise carry 6 into later tests in the same process.
    RmMech::hangarSize = 4;
}

TEST_F(Registered, FieldsDescribeTheirKind) {
    struct Case {
        const char* field;
        ValueType type;
        bool isList;
        bool isStatic;
    };
    // A list reports the type of its elements, with the list flag set apart: the ammo is Int plus
    // list. The instance registered separately shows up as a static object field.
    const Case cases[] = {
        {"health", ValueType::Int, false, false},     {"armed", ValueType::Bool, false, false},
        {"speed", ValueType::Float, false, false},    {"callsign", ValueType::String, false, false},
        {"home", ValueType::Vec3, false, false},      {"target", ValueType::Object, false, false},
        {"wingman", ValueType::Object, false, false}, {"ammo", ValueType::Int, true, false},
        {"waypoints", ValueType::Object, true, false}, {"hangarSize", ValueType::Int, false, true},
        {"instance", ValueType::Object, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const FieldInfo* f = mechClass->field(c.field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type, c.type);
        EXPECT_EQ(f->isList, c.isList);
        EXPECT_EQ(f->isStatic, c.isStatic);
    }
    EXPECT_EQ(mechClass->field("nonsense"), nullptr);
    const ClassInfo* unit = Registry::global().find("RmUnit");
    ASSERT_NE(unit, nullptr);
    // Descriptions are compared by address, so the base link must lead to the very entry that the
    // registry returns for that name.
    EXPECT_EQ(mechClass->base, unit);
    EXPECT_TRUE(mechClass->derivesFrom(*unit));
    EXPECT_FALSE(unit->derivesFrom(*mechClass));
    EXPECT_EQ(unit->field("speed"), nullptr) << "a base does not see its subclasses' fields";
    EXPECT_EQ(mech->classInfo(), mechClass);
    EXPECT_EQ(mech->className(), "RmMech");
}

TEST_F(Registered, CallsByNamePickTheOverloadByArityAndConvertArguments) {
    struct Case {
        const char* op;
        std::vector<Value> args;
        bool ok;
        std::string lastCall;
    };
    // An object without a unit is refused for Aim, yet an empty reference passes and reaches the
    // method as null. For refused calls the expected record is empty, since no method may have
    // run.
    const Case cases[] = {
        {"Move", {}, true, "Move()"},
        {"Move", {Value(3)}, true, "Move(3)"},
        {"Move", {Value(1.5f), Value(-2)}, true, "Move(1.5, -2)"},
        {"Move", {Value(1), Value(2), Value(3)}, false, ""},
        {"Move", {Value("far")}, false, ""},
        {"Heal", {Value(5)}, true, "Heal(5)"},  // an operation of the base class
        {"Heal", {Value(0.5f)}, false, ""},     // a float is not rounded into an int
        {"Heal", {}, false, ""},                // arguments are never invented
        {"Rename", {Value("bravo")}, true, "Rename(bravo)"},
        {"Aim", {Value(ObjectRef{Ref<Object>(buddy->object()), {}})}, true, "Aim(Buddy)"},
        {"Aim", {Value(ObjectRef{Ref<Object>(rock), {}})}, false, ""},
        {"Aim", {Value(ObjectRef{})}, true, "Aim(null)"},
        {"Warp", {}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " with " + std::to_string(c.args.size()) + " argument(s)");
        // Cleared for each case, as a refused call leaves the text alone and an earlier success
        // would show through.
        mech->lastCall.clear();
        // Without this, the refusal logged by one case would be found again in the next.
        Log::clearRecent();
        EXPECT_EQ(mech->callWith(c.op, c.args), c.ok);
        EXPECT_EQ(mech->lastCall, c.lastCall);
        // A refused call says so in the log, naming the operation.
        EXPECT_EQ(Log::contains(std::string("cannot call ") + c.op) ||
                      Log::contains(std::string(".") + c.op + "("),
                  !c.ok);
    }
}

TEST_F(Registered, ResultsAndStaticOperations) {
    Value result;
    ASSERT_TRUE(mech->callWith("Describe", {}, &result));
    EXPECT_EQ(result.text(), "unit at 10");
    ASSERT_TRUE(mech->call("Heal", Value(2)));
    EXPECT_EQ(mech->health, 12);
    EXPECT_TRUE(mech->hasOperation("Heal"));
    // The buddy is a plain unit, and operations of a subclass are not visible from its base.
    EXPECT_FALSE(buddy->hasOperation("Move"));

    // The lookup takes the argument count as well as the name, which is why asking for zero
    // arguments further down finds nothing.
    const OpInfo* twice = mechClass->op("Twice", 1);
    ASSERT_NE(twice, nullptr);
    EXPECT_TRUE(twice->isStatic);
    EXPECT_EQ(twice->signature(), "Twice(int)");
    const Value args[] = {Value(21)};
    EXPECT_EQ(twice->invoke(nullptr, args).text(), "42");
    const Value arg = Value(4);
    // A static operation can also be called through a component; the span views the single value
    // in place, so that value must outlive the call.
    ASSERT_TRUE(mech->callWith("Twice", std::span<const Value>(&arg, 1), &result));
    EXPECT_EQ(result.text(), "8");
    EXPECT_EQ(mechClass->op("Twice", 0), nullptr);
}

TEST_F(Registered, EachFormOfOperationIsInstanceOrStaticByItsCallable) {
    struct Case {
        const char* op;
        std::vector<Value> args;
        bool isStatic;
        const char* signature;
        const char* result;
    };
    const Case cases[] = {
        {"Describe", {}, false, "Describe()", "unit at 10"},                      // const method of the base
        {"Twice", {Value(3)}, true, "Twice(int)", "6"},                           // static member function
        {"Greeting", {Value("bravo")}, false, "Greeting(string)", "hello bravo, alpha"},  // lambda over const C&
        {"Product", {Value(1.5f), Value(4)}, true, "Product(float, int)", "6"},   // lambda without the instance
        {"Damage", {Value::any(RmHit{7, "mine"})}, true, "Damage(record)", "7"},     // a record first is no instance
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        const OpInfo* op = mechClass->op(c.op, c.args.size());
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->isStatic, c.isStatic);
        EXPECT_EQ(op->signature(), c.signature);
        Value result;
        ASSERT_TRUE(mech->callWith(c.op, c.args, &result));
        EXPECT_EQ(result.text(), c.result);
        // Static operations are run a second time with no component at all and must give the same
        // text, for example 1.5 times 4 as "6".
        if (c.isStatic) { EXPECT_EQ(op->invoke(nullptr, c.args).text(), c.result); }
    }
}

TEST_F(Registered, AnUnregisteredComponentRefusesCallsWithAMessage) {
    RmStranger& stranger = rock->addComponent<RmStranger>();
    EXPECT_EQ(stranger.classInfo(), nullptr);
    EXPECT_FALSE(stranger.call("Ping"));
    EXPECT_TRUE(Log::contains("its class is not registered"));
    // The return value counts receivers that handled the message, so a component without a class
    // entry adds nothing.
    EXPECT_EQ(rock->sendMessage("Ping"), 0);
}

TEST_F(Registered, ResettingInstancesClearsThemAndLeavesOtherStatics) {
    // Holds because the mech stored itself on awaking while the scene was loaded.
    ASSERT_EQ(RmMech::instance.get(), mech);
    const FieldInfo* instanceField = mechClass->field("instance");
    ASSERT_NE(instanceField, nullptr);
    EXPECT_EQ(instanceField->get(nullptr, 0).text(), "Mech");
    // Differs from the initial 4, so a reset that also touched ordinary statics would be noticed.
    RmMech::hangarSize = 9;
    Registry::global().resetInstances();
    EXPECT_FALSE(RmMech::instance);
    EXPECT_EQ(instanceField->get(nullptr, 0).text(), "null");
    EXPECT_EQ(RmMech::hangarSize, 9);
    RmMech::hangarSize = 4;
}

// Base (unit) / Hull (nothing registered) / Cockpit (mech) / Seat (unit, inactive)
class Messaging : public mdtest::EngineTest {
protected:
    // The hull sits between two receivers without being one, so messages have to pass through it
    // in both directions. The seat starts inactive, and a test switches it on later.
    void SetUp() override {
        load([this](Scene& s) {
            base = &s.createObject("Base");
            baseUnit = &base->addComponent<RmUnit>();
            hull = &s.createObject("Hull", base);
            hull->addComponent<RmStranger>();
            cockpit = &s.createObject("Cockpit", hull);
            pilot = &cockpit->addComponent<RmMech>();
            seat = &s.createObject("Seat", cockpit);
            seatUnit = &seat->addComponent<RmUnit>();
            seat->setActive(false);
        });
        // Drops whatever loading logged, so the error check sees only lines from the test itself.
        Log::clearRecent();
    }
    bool anError() const {
        for (const auto& line : Log::recent()) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            if (line.rfind("[error]", 0) == 0) return true;
        }
        return false;
    }

    Object *base = nullptr, *hull = nullptr, *cockpit = nullptr, *seat = nullptr;
    RmUnit* baseUnit = nullptr;
    RmMech* pilot = nullptr;
    RmUnit* seatUnit = nullptr;
};

TEST_F(Messaging, UpwardsCarriesARecordToSelfAndEveryParent) {
    // The two receivers are the mech on the cockpit and the unit on the base; each goes from 10 to
    // 7 health. The mech answers through the operation registered for its base class.
    EXPECT_EQ(cockpit->sendMessageUpwards("TakeHit", Value::any(RmHit{3, "turret"})), 2);
    EXPECT_EQ(pilot->health, 7);
    EXPECT_EQ(baseUnit->health, 7);
    EXPECT_EQ(pilot->lastFrom, "turret");
    EXPECT_EQ(baseUnit->lastFrom, "turret");
    EXPECT_EQ(seatUnit->health, 10) << "children are not upwards";
    EXPECT_FALSE(anError());
}

TEST_F(Messaging, NoReceiverIsFineAndAReceiverMayIgnoreTheArgument) {
    EXPECT_EQ(cockpit->sendMessageUpwards("NobodyListens", Value(1)), 0);
    EXPECT_EQ(base->broadcastMessage("NobodyListens"), 0);
    EXPECT_FALSE(anError());
    // Messages are looser than calls by name here: Ping takes nothing, so the 5 is dropped and the
    // receiver still counts, whereas a direct Move with three arguments is refused.
    EXPECT_EQ(cockpit->sendMessage("Ping", Value(5)), 1);
    EXPECT_EQ(pilot->pings, 1);
    // The wrong record for a receiver is a refused call, not a crash.
    EXPECT_EQ(cockpit->sendMessage("TakeHit", Value::any(std::string("not a hit"))), 0);
    EXPECT_EQ(pilot->health, 10);
}

TEST_F(Messaging, SendReachesOneObjectAndBroadcastItsActiveTree) {
    EXPECT_EQ(cockpit->sendMessage("Ping"), 1);
    EXPECT_EQ(baseUnit->pings, 0);
    // Reaches the base and the cockpit. The mech now has two pings, one from the direct send above
    // and one from this broadcast.
    EXPECT_EQ(base->broadcastMessage("Ping"), 2);
    EXPECT_EQ(baseUnit->pings, 1);
    EXPECT_EQ(pilot->pings, 2);
    EXPECT_EQ(seatUnit->pings, 0) << "inactive objects get no messages";
    seat->setActive(true);
    EXPECT_EQ(base->broadcastMessage("Ping"), 3);
    EXPECT_EQ(seatUnit->pings, 1);
    // Starting at the seat, the message passes seat, cockpit, hull and base. Three of them have a
    // unit, and the base unit goes from 10 to 11.
    EXPECT_EQ(seat->sendMessageUpwards("Heal", Value(1)), 3);
    EXPECT_EQ(baseUnit->health, 11);
}

}  // namespace
