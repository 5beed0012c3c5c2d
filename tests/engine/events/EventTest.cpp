#include "engine/events/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Records who was called, in order.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
    void OnConst(int v) const { log->push_back(name + "-const:" + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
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

// ---- identity ----

enum class Op { AddA, AddB, AddAOther, AddAConst, RemoveA, AddKey1, AddKey1Again, AddKey2, RemoveKey1 };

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
    Event<int> ev;
    for (Op op : c.ops) {
        switch (op) {
            case Op::AddA: ev.Add(&a, &Listener::OnValue); break;
            case Op::AddB: ev.Add(&b, &Listener::OnValue); break;
            case Op::AddAOther: ev.Add(&a, &Listener::OnOther); break;
            case Op::AddAConst: ev.Add(static_cast<const Listener*>(&a), &Listener::OnConst); break;
            case Op::RemoveA: ev.Remove(&a, &Listener::OnValue); break;
            case Op::AddKey1: ev.Add(&key1, [this](int v) { calls.push_back("k1:" + std::to_string(v)); }); break;
            case Op::AddKey1Again: ev.Add(&key1, [this](int v) { calls.push_back("k1bis:" + std::to_string(v)); }); break;
            case Op::AddKey2: ev.Add(&key2, [this](int v) { calls.push_back("k2:" + std::to_string(v)); }); break;
            case Op::RemoveKey1: ev.Remove(&key1); break;
        }
    }
    ev.Invoke(7);
    EXPECT_EQ(calls, c.expected);
    EXPECT_EQ(ev.Count(), c.expected.size());
    EXPECT_EQ(ev.Empty(), c.expected.empty());
}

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
    Event<int> ev;
    Listener* none = nullptr;
    EXPECT_FALSE(ev.Add(none, &Listener::OnValue));
    EXPECT_FALSE(ev.Add(nullptr, [](int) {}));
    int key = 0;
    EXPECT_FALSE(ev.Add(&key, Event<int>::Handler{}));
    EXPECT_FALSE(ev.Remove(&key));
    EXPECT_TRUE(ev.Empty());
    EXPECT_EQ(mErrors.size(), 3u);
}

// ---- changes while raising ----

enum class During { RemoveSelf, RemoveLater, RemoveEarlier, AddNew, Clear, RemoveThenAddLater };

struct RaiseCase {
    const char* name;
    During action;
    std::vector<std::string> first;   // calls of the raise in which the change happens
    std::vector<std::string> second;  // calls of the raise after it
};

class EventRaiseTest : public EventTest, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(EventRaiseTest, HandlersMayChangeTheListWhileItIsRaised) {
    const RaiseCase& c = GetParam();
    Event<int> ev;
    int first = 0, middle = 0, last = 0, added = 0;
    bool acted = false;
    auto record = [this](const char* who) { return [this, who](int) { calls.push_back(who); }; };
    ev.Add(&first, record("first"));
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
    Event<int> ev;
    int key = 0;
    ev.Add(&key, [&](int depth) {
        calls.push_back(std::to_string(depth));
        if (depth < 3) ev.Invoke(depth + 1);
    });
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(EventTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    Event<> ev;
    int a = 0, b = 0;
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
    explicit Probe(int* hits) : mHits(hits) {}
    void OnValue(int) { ++*mHits; }

private:
    int* mHits;
};

TEST_F(EventTest, HandlersOfDestroyedObjectsAreSkipped) {
    int hits = 0;
    Event<int> ev;
    auto alive = std::make_unique<Probe>(&hits);
    auto doomed = std::make_unique<Probe>(&hits);
    ev.Add(alive.get(), &Probe::OnValue);
    ev.Add(doomed.get(), &Probe::OnValue);
    doomed.reset();  // its owner forgot to remove the handler
    ev.Invoke(1);
    EXPECT_EQ(hits, 1);
}

// ---- connections ----

TEST_F(EventTest, ConnectionsUnsubscribeWhenTheyGo) {
    Event<int> ev;
    Listener a{&calls, "a"};
    int key = 0;
    {
        EventConnection ca = ev.Connect(&a, &Listener::OnValue);
        EventConnection ck = ev.Connect(&key, [this](int) { calls.push_back("k"); });
        EXPECT_TRUE(ca.Connected());
        EXPECT_FALSE(ev.Connect(&a, &Listener::OnValue).Connected()) << "already subscribed: an empty connection";
        EXPECT_EQ(ev.Count(), 2u);
        EventConnection moved = std::move(ck);
        EXPECT_FALSE(ck.Connected());
        ev.Invoke(1);
    }
    EXPECT_TRUE(ev.Empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "k"}));
}

TEST_F(EventTest, AConnectionDoesNotRemoveALaterSubscriptionOfTheSameIdentity) {
    Event<int> ev;
    Listener a{&calls, "a"};
    EventConnection c = ev.Connect(&a, &Listener::OnValue);
    ev.Remove(&a, &Listener::OnValue);
    ev.Add(&a, &Listener::OnValue);
    EXPECT_FALSE(c.Disconnect());
    EXPECT_TRUE(ev.Contains(&a, &Listener::OnValue));
}

TEST_F(EventTest, ConnectionsMayOutliveTheirEvent) {
    EventConnection c;
    {
        Event<int> ev;
        int key = 0;
        c = ev.Connect(&key, [](int) {});
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_FALSE(c.Connected());
    EXPECT_FALSE(c.Disconnect());
}

}  // namespace
}  // namespace engine
