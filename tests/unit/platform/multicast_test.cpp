/*
 * Checks the calling rules of Multicast: subscribers run in the order they were added, the value
 * add returns is what remove takes, and a subscriber tied to a component stops with it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "platform/multicast.h"

using platform::Multicast;

TEST(Multicast, CallsEverySubscriberInOrderAndHonoursRemoval) {
    Multicast<int> event;
    std::vector<int> seen;
    event.add([&](int v) { seen.push_back(v); });
    const auto second = event.add([&](int v) { seen.push_back(v * 10); });
    event(2);
    event.remove(second);
    event(3);
    EXPECT_EQ(seen, (std::vector<int>{2, 20, 3}));
    EXPECT_EQ(event.count(), 1u);
}

TEST(Multicast, ChangesDuringARaiseCountFromTheNextOne) {
    Multicast<> event;
    int calls = 0;
    uint64_t self = 0;
    // The lambda holds self by reference, so by the time of the raise it sees the value assigned
    // here.
    self = event.add([&] {
        ++calls;
        event.remove(self);
        event.add([&] { calls += 100; });
    });
    event();
    EXPECT_EQ(calls, 1);
    event();
    // The first subscriber removed itself after adding 1, so the second raise runs just the one it
    // added: 1 + 100.
    EXPECT_EQ(calls, 101);
}

TEST(Multicast, ASubscriberTiedToADestroyedComponentIsNeverCalled) {
    platform::SceneCatalog catalog;
    catalog.add("Empty", 0, nullptr);
    platform::Engine engine(catalog);
    engine.loadScene("Empty");
    auto& obj = engine.activeScene()->createObject("Listener");
    auto& listener = obj.addComponent<platform::Behaviour>();
    Multicast<> event;
    int calls = 0;
    event.add(listener, [&] { ++calls; });
    event();
    engine.activeScene()->destroy(obj);
    engine.step(1.0 / 60);
    event();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(event.empty());
}
