// Fields a designer sets in content that scripts may read but not swap: a
// template reads as its name, a notification list as its listener count.
#include <gtest/gtest.h>

#include "platform/multicast.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// The object sits at namespace scope, so the raw pointer the holder stores stays valid for the
// whole test. Its function can be empty because the test reads nothing but the name.
const Template kSpark{"Spark", [](Object&) {}};

class RsHolder : public Behaviour {
public:
    const Template* effect = nullptr;
    Multicast<> changed;
    Multicast<int> scored;
};

}  // namespace

MECHDRIVE_CLASS(RsHolder) {
    cls.field("effect", &RsHolder::effect).field("changed", &RsHolder::changed).field("scored", &RsHolder::scored);
}

namespace {

class ReadOnlyFields : public mdtest::EngineTest {};

TEST_F(ReadOnlyFields, TemplatesReadAsTheirNamesAndListsAsTheirListeners) {
    addScene("RsScene", [](Scene& s) { s.createObject("Holder").addComponent<RsHolder>(); });
    ASSERT_TRUE(engine.loadScene("RsScene"));
    auto* holder = engine.activeScene()->findFirst<RsHolder>();
    const ClassInfo* ci = holder->classInfo();
    const FieldInfo* effect = ci->field("effect");
    const FieldInfo* changed = ci->field("changed");
    const FieldInfo* scored = ci->field("scored");
    // Stops here if a lookup failed, since every check below dereferences these pointers.
    ASSERT_TRUE(effect && changed && scored);
    EXPECT_EQ(effect->type, ValueType::String);
    EXPECT_EQ(changed->type, ValueType::Int);

    // An unset template still reads as a value of its String type: the text "null", not an empty
    // string.
    EXPECT_EQ(effect->get(holder, 0).text(), "null");
    holder->effect = &kSpark;
    EXPECT_EQ(effect->get(holder, 0).text(), "Spark");

    EXPECT_EQ(changed->get(holder, 0).text(), "0");
    holder->changed.add([] {});
    // Listeners added with and without an owner count alike, so the list goes from 0 to 2.
    holder->changed.add(*holder, [] {});
    holder->scored.add([](int) {});
    EXPECT_EQ(changed->get(holder, 0).text(), "2");
    EXPECT_EQ(scored->get(holder, 0).text(), "1");

    // Neither can be written from a script.
    EXPECT_FALSE(effect->set(holder, 0, Value(std::string("Other"))));
    EXPECT_FALSE(changed->set(holder, 0, Value(5)));
    // A false return alone would not prove the write was refused, so the pointer and the count are
    // read again directly.
    EXPECT_EQ(holder->effect, &kSpark);
    EXPECT_EQ(holder->changed.count(), 2u);
}

}  // namespace
