/*
 * Checks who may raise an event, how subscriptions are told apart, what happens when handlers
 * change the list during a raise, and how connections end subscriptions. Rules about access,
 * copying and moving are checked at compile time by static_assert; the rest runs through handlers
 * that append to a shared list of calls, which is compared with the expected order. A subscription
 * is identified by an object and method or by the address of a key, and a connection ends its own
 * subscription when it is destroyed. Handlers hold raw pointers to local objects, so those objects
 * must outlive the subscription or be known to the event as engine objects.
 */
#include "engine/events/EventSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/events/OwnedEvent.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Records who was called, in order.
struct Listener {
    // Points at the fixture's list and does not own it. The three methods write different labels,
    // so a line tells both which object and which method was called.
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
    void OnConst(int v) const { log->push_back(name + "-const:" + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests provoke errors on purpose, so the console is kept quiet. The setting is
        // static and not tied to the fixture, so TearDown turns it back on.
        Log::SetConsoleEnabled(false);
        // The log type is ignored, so messages of any kind land in mErrors and an unexpected
        // warning would also upset the checks on its size.
        mListener = Log::AddListener([this](const std::string& m, const std::string&, LogType) { mErrors.push_back(m); });
    }
    void TearDown() override {
        Log::RemoveListener(mListener);
        Log::SetConsoleEnabled(true);
    }
    std::vector<std::string> calls;
    std::vector<std::string> mErrors;
    std::uint64_t mListener = 0;
};

// ---- who may raise ----

template <class E, class... A>
concept Raisable = requires(const E& e, A... a) { e.Invoke(a...); };
// The call operator is checked apart from Invoke, because either one would be a way to raise.
template <class E, class... A>
concept CallRaisable = requires(const E& e, A... a) { e(a...); };
// Access rules count inside a requires expression, so a Clear that the caller may not use makes
// this false instead of stopping the build. The reference is not const because clearing changes
// the event.
template <class E>
concept Clearable = requires(E& e) { e.Clear(); };

// An owner with a public event that only it raises.
class Door {
public:
    // The first template argument names the class that may raise and clear; the member can then be
    // public without giving others that right.
    OwnedEvent<Door, int> OnOpenEvent;
    void Open(int width) { OnOpenEvent.Invoke(width); }
    void Seal() { OnOpenEvent.Clear(); }
};

// The subscribe side alone cannot raise, clear or be made on its own; an EventSource can; an
// OwnedEvent can only from its owner (checked in Door above, which would not compile otherwise).
static_assert(!Raisable<Event<int>, int> && !CallRaisable<Event<int>, int> && !Clearable<Event<int>>);
// Without a public constructor or destructor, the view can be neither created alone nor deleted
// through a reference to it.
static_assert(!std::is_default_constructible_v<Event<int>> && !std::is_destructible_v<Event<int>>);
static_assert(Raisable<EventSource<int>, int> && CallRaisable<EventSource<int>, int> && Clearable<EventSource<int>>);
static_assert(!Raisable<OwnedEvent<Door, int>, int> && !CallRaisable<OwnedEvent<Door, int>, int>);
static_assert(!Clearable<OwnedEvent<Door, int>>);
// Both kinds convert to the same view, so subscribing code needs to know only Event<int>.
static_assert(std::is_convertible_v<EventSource<int>&, Event<int>&> && std::is_convertible_v<OwnedEvent<Door, int>&, Event<int>&>);
static_assert(!std::is_copy_constructible_v<EventSource<int>> && std::is_nothrow_move_constructible_v<EventSource<int>>);
// A connection is the single owner of its subscription. With a copy, two objects could each
// believe they have to end it.
static_assert(!std::is_copy_constructible_v<EventConnection> && !std::is_copy_assignable_v<EventConnection>);
static_assert(std::is_nothrow_move_constructible_v<EventConnection> && std::is_nothrow_move_assignable_v<EventConnection>);

// A holder that hands out only the subscribe side.
class Bell {
public:
    // Returning the base type hides Invoke and Clear from callers, even though the member behind
    // it has both.
    Event<int>& OnRingEvent() { return mOnRingEvent; }
    void Ring(int times) { mOnRingEvent.Invoke(times); }

private:
    EventSource<int> mOnRingEvent;
};

TEST_F(EventTest, TheOwnerRaisesAndEveryoneElseSubscribesThroughTheView) {
    Door door;
    Bell bell;
    Listener a{&calls, "a"};
    int key = 0;
    Event<int>& opened = door.OnOpenEvent;
    EXPECT_TRUE(opened.Add(&a, &Listener::OnValue));
    // The subscription lasts only as long as this connection, so the result must be kept; a
    // discarded one would unsubscribe at once.
    EventConnection rung = bell.OnRingEvent().Connect(&key, [this](int n) { calls.push_back("rung:" + std::to_string(n)); });
    door.Open(3);
    bell.Ring(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:3", "rung:2"}));
    EXPECT_EQ(bell.OnRingEvent().Count(), 1u);
    door.Seal();
    door.Open(4);
    EXPECT_EQ(calls.size(), 2u) << "a cleared event calls nobody";
}

// ---- identity ----

enum class Op { AddA, AddB, AddAOther, AddAConst, RemoveA, AddKey1, AddKey1Again, AddKey2, RemoveKey1 };

// One run of the identity test: the operations are applied in order to a fresh event, which is
// then raised once.
struct IdentityCase {
    const char* name;
    std::vector<Op> ops;
    std::vector<std::string> expected;  // calls of one Invoke(7)
};

class EventIdentityTest : public EventTest, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(EventIdentityTest, EachIdentityIsSubscribedAtMostOnce) {
    const IdentityCase& c = GetParam();
    Listener a{&calls, "a"};
    Listener b{&calls, "b"};
    int key1 = 0;
    int key2 = 0;
    // Declared after the listeners and keys, so it is destroyed before the objects its handlers
    // point to.
    EventSource<int> ev;
    for (Op op : c.ops) {
        switch (op) {
            case Op::AddA: ev.Add(&a, &Listener::OnValue); break;
            case Op::AddB: ev.Add(&b, &Listener::OnValue); break;
            case Op::AddAOther: ev.Add(&a, &Listener::OnOther); break;
            // The cast makes the pointer const, to cover subscribing to an object that can only be
            // read, through a const method.
            case Op::AddAConst: ev.Add(static_cast<const Listener*>(&a), &Listener::OnConst); break;
            case Op::RemoveA: ev.Remove(&a, &Listener::OnValue); break;
            case Op::AddKey1: ev.Add(&key1, [this](int v) { calls.push_back("k1:" + std::to_string(v)); }); break;
            // Same key as AddKey1 but a different label, so the output shows which of the two
            // handlers was kept.
            case Op::AddKey1Again: ev.Add(&key1, [this](int v) { calls.push_back("k1bis:" + std::to_string(v)); }); break;
            case Op::AddKey2: ev.Add(&key2, [this](int v) { calls.push_back("k2:" + std::to_string(v)); }); break;
            case Op::RemoveKey1: ev.Remove(&key1); break;
        }
    }
    ev.Invoke(7);
    EXPECT_EQ(calls, c.expected);
    // The count is compared as well as the calls, so a leftover entry that is skipped when raising
    // would still be noticed.
    EXPECT_EQ(ev.Count(), c.expected.size());
    EXPECT_EQ(ev.Empty(), c.expected.empty());
}

// Expected lists are in subscription order. In RemoveOnlyThatOne, b, a and k1 are added and a is
// taken out, which leaves b:7 and then k1:7. A second Add for a known identity is ignored, so
// KeyTwiceKeepsTheFirst gives k1:7; only after a removal does k1bis take its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventIdentityTest,
    ::testing::Values(
        IdentityCase{"TwoObjectsSameMethod", {Op::AddA, Op::AddB}, {"a:7", "b:7"}},
        IdentityCase{"SameObjectTwice", {Op::AddA, Op::AddA}, {"a:7"}},
        IdentityCase{"SameObjectTwoMethods", {Op::AddA, Op::AddAOther, Op::AddAConst}, {"a:7", "a-other:7", "a-const:7"}},
        IdentityCase{"RemoveThenAdd", {Op::AddA, Op::RemoveA, Op::AddA}, {"a:7"}},
        IdentityCase{"RemoveThenAddWhenNeverAdded", {Op::RemoveA, Op::AddA}, {"a:7"}},
        IdentityCase{"RemoveOnlyThatOne", {Op::AddB, Op::AddA, Op::AddKey1, Op::RemoveA}, {"b:7", "k1:7"}},
        IdentityCase{"KeyTwiceKeepsTheFirst", {Op::AddKey1, Op::AddKey1Again}, {"k1:7"}},
        IdentityCase{"TwoKeys", {Op::AddKey1, Op::AddKey2}, {"k1:7", "k2:7"}},
        IdentityCase{"RemoveKeyThenAddAgain", {Op::AddKey1, Op::RemoveKey1, Op::AddKey1Again}, {"k1bis:7"}},
        IdentityCase{"KeyAndMemberOfTheSameObjectDiffer", {Op::AddA, Op::AddKey1}, {"a:7", "k1:7"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventTest, BadSubscriptionsAreRefusedWithAnError) {
    EventSource<int> ev;
    // A typed null, so that the object overload is chosen and has to refuse it at run time.
    Listener* none = nullptr;
    EXPECT_FALSE(ev.Add(none, &Listener::OnValue));
    EXPECT_FALSE(ev.Add(nullptr, [](int) {}));
    int key = 0;
    EXPECT_FALSE(ev.Add(&key, Event<int>::Handler{}));
    // Removing something that was never added returns false but is no error, which is why only the
    // three refused Adds are counted below.
    EXPECT_FALSE(ev.Remove(&key));
    EXPECT_TRUE(ev.Empty());
    EXPECT_EQ(mErrors.size(), 3u);
}

// ---- changes while raising ----

enum class During { RemoveSelf, RemoveLater, RemoveEarlier, AddNew, Clear, RemoveThenAddLater };

// The change is made by the second of three handlers, so there is one that has already run and one
// still to come.
struct RaiseCase {
    const char* name;
    During action;
    std::vector<std::string> first;   // calls of the raise in which the change happens
    std::vector<std::string> second;  // calls of the raise after it
};

class EventRaiseTest : public EventTest, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(EventRaiseTest, HandlersMayChangeTheListWhileItIsRaised) {
    const RaiseCase& c = GetParam();
    EventSource<int> ev;
    int first = 0, middle = 0, last = 0, added = 0;
    // Limits the change to the first raise, so the second raise shows the settled list.
    bool acted = false;
    auto record = [this](const char* who) { return [this, who](int) { calls.push_back(who); }; };
    ev.Add(&first, record("first"));
    // RemoveSelf and Clear take away the very handler that is running, so it must stay usable
    // until it returns.
    ev.Add(&middle, [&, this](int) {
        calls.push_back("middle");
        if (acted) return;
        acted = true;
        switch (c.action) {
            case During::RemoveSelf: ev.Remove(&middle); break;
            case During::RemoveLater: ev.Remove(&last); break;
            case During::RemoveEarlier: ev.Remove(&first); break;
            case During::AddNew: ev.Add(&added, record("added")); break;
            case During::Clear: ev.Clear(); break;
            // Adding the identity again makes a new subscription, which waits for the next raise
            // like any other new one, although its key was in the list when this raise began.
            case During::RemoveThenAddLater:
                ev.Remove(&last);
                ev.Add(&last, record("last"));
                break;
        }
    });
    ev.Add(&last, record("last"));
    ev.Invoke(1);
    EXPECT_EQ(calls, c.first);
    calls.clear();
    ev.Invoke(2);
    EXPECT_EQ(calls, c.second);
}

// A removal takes effect at once for handlers not yet reached, so RemoveLater gives first, middle.
// A handler that has already run keeps its call, so RemoveEarlier changes only the second raise.
// Additions wait: "added" appears only in the second raise, at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventRaiseTest,
    ::testing::Values(
        RaiseCase{"RemoveSelf", During::RemoveSelf, {"first", "middle", "last"}, {"first", "last"}},
        RaiseCase{"RemoveLater", During::RemoveLater, {"first", "middle"}, {"first", "middle"}},
        RaiseCase{"RemoveEarlier", During::RemoveEarlier, {"first", "middle", "last"}, {"middle", "last"}},
        RaiseCase{"AddNew", During::AddNew, {"first", "middle", "last"}, {"first", "middle", "last", "added"}},
        RaiseCase{"Clear", During::Clear, {"first", "middle"}, {}},
        RaiseCase{"RemoveThenAddLater", During::RemoveThenAddLater, {"first", "middle"}, {"first", "middle", "last"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventTest, AHandlerMayRaiseTheSameEventAgain) {
    EventSource<int> ev;
    int key = 0;
    ev.Add(&key, [&](int depth) {
        calls.push_back(std::to_string(depth));
        // Raises from inside the raise. Invoke(1) leads to 2 and then 3, where the condition ends
        // the nesting.
        if (depth < 3) ev.Invoke(depth + 1);
    });
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(EventTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    EventSource<> ev;
    int a = 0, b = 0;
    // Subscribed first, so the other handler is reached only if the exception is caught for each
    // handler and does not end the raise. It must not leave Invoke either, or the test itself
    // would fail.
    ev.Add(&a, [] { throw std::runtime_error("handler broke"); });
    ev.Add(&b, [this] { calls.push_back("b"); });
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    ASSERT_EQ(mErrors.size(), 1u);
    EXPECT_NE(mErrors[0].find("handler broke"), std::string::npos);
}

// ---- engine objects ----

class Probe : public Object {
public:
    // The counter belongs to the test, so it can be read after a probe has been destroyed.
    explicit Probe(int* hits) : mHits(hits) {}
    void OnValue(int) { ++*mHits; }

private:
    int* mHits;
};

TEST_F(EventTest, HandlersOfDestroyedObjectsAreSkipped) {
    int hits = 0;
    EventSource<int> ev;
    auto alive = std::make_unique<Probe>(&hits);
    auto doomed = std::make_unique<Probe>(&hits);
    ev.Add(alive.get(), &Probe::OnValue);
    ev.Add(doomed.get(), &Probe::OnValue);
    doomed.reset();  // its owner forgot to remove the handler
    ev.Invoke(1);
    // Only the living probe is called. The event still has an entry for the other one and must
    // notice that its object is gone before calling it.
    EXPECT_EQ(hits, 1);
}

// ---- connections ----

TEST_F(EventTest, ConnectionsUnsubscribeWhenTheyGo) {
    EventSource<int> ev;
    Listener a{&calls, "a"};
    int key = 0;
    {
        EventConnection ca = ev.Connect(&a, &Listener::OnValue);
        EventConnection ck = ev.Connect(&key, [this](int) { calls.push_back("k"); });
        EXPECT_TRUE(ca.Connected());
        // This temporary is destroyed at the end of the statement. Being empty, it must not take
        // the subscription held by ca with it, which the count of 2 on the next line confirms.
        EXPECT_FALSE(ev.Connect(&a, &Listener::OnValue).Connected()) << "already subscribed: an empty connection";
        EXPECT_EQ(ev.Count(), 2u);
        // Ownership passes to moved, so when the block ends ck does nothing and moved removes the
        // handler.
        EventConnection moved = std::move(ck);
        EXPECT_FALSE(ck.Connected());
        ev.Invoke(1);
    }
    EXPECT_TRUE(ev.Empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "k"}));
}

TEST_F(EventTest, AConnectionDoesNotRemoveALaterSubscriptionOfTheSameIdentity) {
    EventSource<int> ev;
    Listener a{&calls, "a"};
    EventConnection c = ev.Connect(&a, &Listener::OnValue);
    ev.Remove(&a, &Listener::OnValue);
    ev.Add(&a, &Listener::OnValue);
    // The same object and method are subscribed again, but c stood for the earlier subscription.
    // It must go by the subscription and not by the identity, or it would remove one that it never
    // made.
    EXPECT_FALSE(c.Disconnect());
    EXPECT_TRUE(ev.Contains(&a, &Listener::OnValue));
}

TEST_F(EventTest, ConnectionsMayOutliveTheirEvent) {
    EventConnection c;
    {
        EventSource<int> ev;
        int key = 0;
        c = ev.Connect(&key, [](int) {});
        EXPECT_TRUE(c.Connected());
    }
    // The event is already destroyed, so the connection must be able to tell without touching it.
    EXPECT_FALSE(c.Connected());
    EXPECT_FALSE(c.Disconnect());
}

// A subscriber that holds its subscription for its whole life.
struct Member {
    std::vector<std::string>* log;
    std::string name;
    // Declared last and so destroyed first: the handler is unsubscribed before the name and the
    // log pointer it uses go away.
    EventConnection connection;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
};

TEST_F(EventTest, AHeldConnectionGoesWithItsHolderInEitherOrder) {
    for (const bool eventFirst : {true, false}) {
        SCOPED_TRACE(eventFirst ? "event dies first" : "holder dies first");
        calls.clear();
        auto ev = std::make_unique<EventSource<int>>();
        auto member = std::make_unique<Member>(Member{&calls, "m", {}});
        // Connected only after the member is in its final place on the heap, because the
        // subscription keeps its address.
        member->connection = ev->Connect(member.get(), &Member::OnValue);
        ev->Invoke(1);
        if (eventFirst) {
            ev.reset();
            EXPECT_FALSE(member->connection.Connected());
            member.reset();  // disconnecting from a gone event does nothing
        } else {
            member.reset();
            EXPECT_TRUE(ev->Empty());
            // Nobody is left to call, so "m:2" must not appear in the list below.
            ev->Invoke(2);
        }
        EXPECT_EQ(calls, (std::vector<std::string>{"m:1"}));
    }
}

TEST_F(EventTest, MovingConnectionsHandsOverTheSubscription) {
    EventSource<int> ev;
    int k1 = 0, k2 = 0;
    auto record = [this](const char* who) { return [this, who](int) { calls.push_back(who); }; };

    EventConnection first = ev.Connect(&k1, record("k1"));
    EventConnection second = ev.Connect(&k2, record("k2"));
    EventConnection taken(std::move(first));
    EXPECT_FALSE(first.Connected());
    EXPECT_FALSE(first.Disconnect()) << "a moved-from connection holds nothing";
    EXPECT_TRUE(taken.Connected());
    EXPECT_EQ(ev.Count(), 2u);

    taken = std::move(second);  // drops k1, takes over k2
    EXPECT_FALSE(ev.Contains(&k1));
    EXPECT_TRUE(ev.Contains(&k2));
    // The move goes through a reference because compilers may warn about a plain self-move. An
    // assignment that dropped its old subscription before looking at the source would lose it
    // here.
    auto& self = taken;
    taken = std::move(self);  // moving onto itself keeps it
    EXPECT_TRUE(taken.Connected());
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"k2"}));

    EXPECT_TRUE(taken.Disconnect());
    EXPECT_FALSE(taken.Disconnect()) << "only the first disconnect removes";
    EXPECT_TRUE(ev.Empty());

    // Re-subscribing one identity: the old connection goes first, then Connect.
    taken = ev.Connect(&k1, record("k1"));
    // Without this, Connect would run while the old subscription still stood, be refused and
    // return an empty connection. The assignment would then drop the old one too, leaving no
    // subscription at all.
    taken.Disconnect();
    taken = ev.Connect(&k1, record("k1 again"));
    EXPECT_TRUE(taken.Connected());
    EXPECT_EQ(ev.Count(), 1u);
}

TEST_F(EventTest, ConnectionsFollowTheirHandlersWhenTheEventMoves) {
    EventSource<int> from;
    int key = 0;
    EventConnection c = from.Connect(&key, [this](int v) { calls.push_back("k:" + std::to_string(v)); });
    // The handlers now live in a different object. The connection made through from has to find
    // them there, and its Disconnect below must empty to.
    EventSource<int> to(std::move(from));
    to.Invoke(1);
    EXPECT_TRUE(c.Connected());
    EXPECT_TRUE(c.Disconnect());
    EXPECT_TRUE(to.Empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"k:1"}));
}

TEST_F(EventTest, ADisconnectDuringARaiseSkipsTheRestOfThatRaise) {
    EventSource<int> ev;
    int self = 0, later = 0;
    std::optional<Member> holder;  // destroyed by the first handler: its connection goes with it
    // Declared before the handlers because the first one refers to them, although they are filled
    // in only afterwards.
    EventConnection selfConnection, laterConnection;
    selfConnection = ev.Connect(&self, [&, this](int v) {
        calls.push_back("self:" + std::to_string(v));
        // Ends the subscription of the running handler. The lines after it still use captured
        // references, so the handler must stay alive until it returns.
        selfConnection.Disconnect();
        holder.reset();
        laterConnection.Disconnect();
    });
    laterConnection = ev.Connect(&later, [this](int v) { calls.push_back("later:" + std::to_string(v)); });
    // The member is put in place before it is connected; a pointer to the temporary given to
    // emplace would not be the address of the stored one.
    holder.emplace(Member{&calls, "held", {}});
    holder->connection = ev.Connect(&*holder, &Member::OnValue);
    ev.Invoke(1);
    ev.Invoke(2);
    // The order is self, later, held. The first handler removes all three, so neither of the
    // others runs in this raise, and the second raise finds an empty list.
    EXPECT_EQ(calls, (std::vector<std::string>{"self:1"}));
    EXPECT_TRUE(ev.Empty());
}

}  // namespace
}  // namespace engine
