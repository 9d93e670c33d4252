/*
 * Checks how an event calls its listeners: in the order they were added, with a list that stays
 * fixed for the length of one call. Listeners here record into locals, and the tests compare those
 * after each Invoke, including when a listener edits the list or destroys the event itself. The
 * last test covers Subscription, which ties a listener to a scope.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/event/event.h"

using namespace platform;

TEST(Event, ListenersRunInTheOrderAdded) {
    Event<int> event;
    std::vector<int> calls;
    // Each entry is the argument times ten plus the listener's position, so 31 and 32 show both
    // the value passed and the order.
    event.Add([&](int v) { calls.push_back(v * 10 + 1); });
    event.Add([&](int v) { calls.push_back(v * 10 + 2); });
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<int>{31, 32}));
}

TEST(Event, ChangesDuringACallWaitForTheNextCall) {
    Event<> event;
    std::vector<int> calls;
    ListenerId second = 0;
    event.Add([&] {
        calls.push_back(1);
        event.Remove(second);                    // still called this time
        event.Add([&] { calls.push_back(3); });  // called next time
    });
    // The first listener captured this variable by reference, so assigning it here, before Invoke,
    // is what lets that listener remove the right one.
    second = event.Add([&] { calls.push_back(2); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(Event, RemoveAllAndHasListeners) {
    Event<> event;
    EXPECT_FALSE(event.HasListeners());
    int calls = 0;
    const ListenerId id = event.Add([&] { ++calls; });
    EXPECT_TRUE(event.HasListeners());
    EXPECT_TRUE(event.Remove(id));
    EXPECT_FALSE(event.Remove(id));
    EXPECT_FALSE(event.HasListeners());
    event.Add([&] { ++calls; });
    event.Add([&] { ++calls; });
    event.RemoveAll();
    EXPECT_FALSE(event.HasListeners());
    event.Invoke();
    EXPECT_EQ(calls, 0);
}

TEST(Event, ListenerMayDestroyTheEventsOwner) {
    struct Owner {
        Event<> fired;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    // Destroys the event while its own Invoke is still running; the next listener must be called
    // all the same.
    owner->fired.Add([&] { owner.reset(); });
    owner->fired.Add([&] { ++after; });
    owner->fired.Invoke();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1);
}

TEST(Subscription, RemovesOnDestructionAndMayOutliveItsEvent) {
    int calls = 0;
    // Declared outside the block so that it is destroyed after the event it subscribes to.
    Subscription outliving;
    {
        Event<> event;
        {
            Subscription scoped = Subscribe(event, [&] { ++calls; });
            event.Invoke();
        }
        event.Invoke();
        outliving = Subscribe(event, [&] { ++calls; });
    }
    outliving.Reset();  // the event is gone: nothing happens
    EXPECT_EQ(calls, 1);
}
