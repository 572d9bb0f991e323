/*
 * Pins down the order in which an Event calls its handlers and what happens when the list changes
 * during a raise. Handlers record their calls in local variables, and the tests compare those
 * records after each raise. Subscriptions end by token, by owner or with the life of a
 * ScopedConnection.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/event.h"

namespace vowline::engine {
namespace {

TEST(Event, RaisingWithNoSubscriberDoesNothing) {
  Event<int> e;
  e.Raise(1);
  EXPECT_EQ(e.SubscriberCount(), 0u);
}

TEST(Event, HandlersRunInSubscriptionOrderAndUnsubscribeByTokenOrOwner) {
  Event<int> e;
  std::vector<std::string> calls;
  // Only the addresses of these two serve, as owner identities; their values are not read.
  int ownerA = 0;
  int ownerB = 0;
  const EventToken t1 = e.Subscribe([&](int v) { calls.push_back("a1:" + std::to_string(v)); }, &ownerA);
  e.Subscribe([&](int v) { calls.push_back("b:" + std::to_string(v)); }, &ownerB);
  e.Subscribe([&](int v) { calls.push_back("a2:" + std::to_string(v)); }, &ownerA);
  e.Raise(1);
  // The token removes "a1" alone, although "a2" has the same owner.
  e.Unsubscribe(t1);
  e.Raise(2);
  e.UnsubscribeOwner(&ownerA);
  e.Raise(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1:1", "b:1", "a2:1", "b:2", "a2:2", "b:3"}));
}

TEST(Event, ARaiseCallsOnlyHandlersPresentWhenItBegan) {
  Event<> e;
  std::vector<std::string> calls;
  EventToken second = 0;
  e.Subscribe([&] {
    calls.push_back("first");
    // Grow the list enough to move its storage while this handler runs.
    for (int i = 0; i < 64; ++i) e.Subscribe([&] { calls.push_back("late"); });
  });
  second = e.Subscribe([&] {
    calls.push_back("second");
    e.Unsubscribe(second);
  });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  e.Raise();
  EXPECT_EQ(calls.size(), 1u + 64u)
      << "first and the 64 it added last time; its new ones wait; second is gone";
}

TEST(Event, AHandlerRemovedDuringARaiseIsNotCalledLater) {
  Event<> e;
  std::vector<std::string> calls;
  // Captured by reference, because the token exists only after the later Subscribe returns, while
  // the first handler needs it during the raise.
  EventToken victim = 0;
  e.Subscribe([&] {
    calls.push_back("killer");
    e.Unsubscribe(victim);
  });
  victim = e.Subscribe([&] { calls.push_back("victim"); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"killer"}));
  EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(Event, NestedRaisesAndMemberHandlers) {
  struct Listener {
    Event<int>* source;
    std::vector<int> seen;
    void Source_OnValue(int v) {
      seen.push_back(v);
      // Raises again from inside the handler: 1 leads to 2 and 2 to 3, where the condition fails
      // and the recursion ends.
      if (v < 3) source->Raise(v + 1);
    }
  };
  Event<int> e;
  Listener l{&e, {}};
  // The member form records &l as the owner, which is why UnsubscribeOwner(&l) can remove it
  // without a token.
  e.Subscribe(&l, &Listener::Source_OnValue);
  e.Raise(1);
  EXPECT_EQ(l.seen, (std::vector<int>{1, 2, 3}));
  e.UnsubscribeOwner(&l);
  e.Raise(1);
  EXPECT_EQ(l.seen.size(), 3u);
}

TEST(Event, ScopedConnectionDisconnectsWhenItDies) {
  Event<> e;
  int calls = 0;
  {
    // Lives until the closing brace, so the first raise is counted and the one after the block is
    // not.
    ScopedConnection c(e, e.Subscribe([&] { ++calls; }));
    e.Raise();
  }
  e.Raise();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace vowline::engine
