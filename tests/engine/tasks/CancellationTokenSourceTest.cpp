/*
 * Checks that a cancellation source tells its tokens and their callbacks exactly once, and what is
 * left when the source is canceled, moved, disposed or destroyed. Tokens and registrations are
 * handles onto a source's state: the tests register callbacks through a token, act on the source,
 * and read the result back through the token. Timed cancellation depends on the clock and pump
 * that the fixture drives with Advance, so CancelAfter takes effect only there and not inside the
 * call.
 */
#include "engine/tasks/CancellationTokenSource.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/TaskScheduler.h"
#include "tests/engine/tasks/TaskTestSupport.h"

namespace engine {
namespace {

using CancellationTokenSourceTest = engine::testing::TaskFixture;

TEST_F(CancellationTokenSourceTest, CancelRunsWaitingCallbacksOnceInOrder) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    std::vector<int> calls;
    token.Register([&] { calls.push_back(1); });  // dropping the registration keeps the callback
    CancellationTokenRegistration removed = token.Register([&] { calls.push_back(2); });
    token.Register([&] { calls.push_back(3); });
    // The first call removes the waiting callback and returns true; the second finds nothing to
    // remove and returns false. This is why 2 is missing from calls.
    EXPECT_TRUE(removed.Unregister());
    EXPECT_FALSE(removed.Unregister());
    EXPECT_FALSE(token.IsCancellationRequested());
    source.Cancel();
    source.Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));

    // Registering on a canceled token runs the callback at once.
    token.Register([&] { calls.push_back(4); });
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
}

TEST_F(CancellationTokenSourceTest, ACallbackCanUnregisterOneThatHasNotRunYet) {
    CancellationTokenSource source;
    std::vector<int> calls;
    // Declared before the first callback, which captures it by reference. It is still empty when
    // that callback is registered, but is assigned before Cancel runs it.
    CancellationTokenRegistration second;
    source.Token().Register([&] {
        calls.push_back(1);
        EXPECT_TRUE(second.Unregister());
    });
    second = source.Token().Register([&] { calls.push_back(2); });
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(CancellationTokenSourceTest, NoneIsNeverCanceled) {
    bool ran = false;
    CancellationTokenRegistration r = CancellationToken::None.Register([&] { ran = true; });
    EXPECT_FALSE(r.IsRegistered());
    EXPECT_FALSE(CancellationToken::None.IsCancellationRequested());
    EXPECT_FALSE(CancellationToken::None.CanBeCanceled());
    EXPECT_FALSE(ran);
}

TEST_F(CancellationTokenSourceTest, TokensOutliveTheirSourceAndKeepItsLastState) {
    struct Case {
        const char* name;
        bool cancelFirst;
    };
    for (const Case c : {Case{"NotCanceled", false}, Case{"Canceled", true}}) {
        // Held in an optional so that reset can destroy the source halfway through while the token
        // lives on.
        std::optional<CancellationTokenSource> source(std::in_place);
        CancellationToken token = source->Token();
        auto held = std::make_shared<int>(0);
        token.Register([held] { ++*held; });
        if (c.cancelFirst) source->Cancel();
        source.reset();
        EXPECT_EQ(token.IsCancellationRequested(), c.cancelFirst) << c.name;
        // With the source gone, an uncanceled token can no longer become canceled, so this is
        // false. A token that was already canceled keeps answering true.
        EXPECT_EQ(token.CanBeCanceled(), c.cancelFirst) << c.name;
        // The waiting callback was dropped with the source (or ran), so nothing holds `held` any more.
        EXPECT_EQ(held.use_count(), 1) << c.name;
        EXPECT_EQ(*held, c.cancelFirst ? 1 : 0) << c.name;
        bool ran = false;
        // On a token left uncanceled by its source the callback is neither run nor kept; on a
        // canceled one it runs at once.
        token.Register([&] { ran = true; });
        EXPECT_EQ(ran, c.cancelFirst) << c.name;
    }
}

TEST_F(CancellationTokenSourceTest, DisposedOrMovedFromSourcesCancelNothing) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    CancellationTokenSource moved = std::move(source);
    EXPECT_TRUE(source.IsDisposed());
    // The state went to moved, so this Cancel reaches no token and only logs a warning. The Cancel
    // after Dispose logs the second of the two entries counted below.
    source.Cancel();
    EXPECT_FALSE(token.IsCancellationRequested());
    moved.Dispose();
    moved.Cancel();
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_FALSE(moved.Token().IsCancellationRequested()) << "a disposed source still hands out its last state";
    EXPECT_EQ(mErrors.size(), 2u) << "each refused Cancel leaves a warning";
}

struct CancelAfterCase {
    const char* name;
    std::vector<double> arms;   // successive CancelAfter calls
    std::vector<double> steps;  // clock moves, one pump after each
    // Index of the step after whose pump the source first reads as canceled.
    int canceledAtStep;         // steps.size(): never
};

class CancelAfterTest : public engine::testing::TaskFixture, public ::testing::WithParamInterface<CancelAfterCase> {};

TEST_P(CancelAfterTest, CancelsAtTheFirstPumpPastTheLatestTime) {
    const CancelAfterCase& c = GetParam();
    CancellationTokenSource source;
    for (double seconds : c.arms) source.CancelAfter(seconds);
    EXPECT_FALSE(source.IsCancellationRequested()) << "never inside the call";
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        Advance(c.steps[i]);
        EXPECT_EQ(source.IsCancellationRequested(), static_cast<int>(i) >= c.canceledAtStep) << "after step " << i;
    }
}

// Each CancelAfter replaces the one before it. In LaterCallWins the due time moves from 1.0 to
// 2.0; the clock reads 1.0, 1.5 and 2.0, so step 2 cancels, as reaching the due time exactly is
// enough. In SoonerCallWins 0.5 replaces 2.0 and step 0 cancels. Zero still waits for a pump, even
// one with no clock movement. Infinity clears the 1.0 s timer, so the index equals the number of
// steps.
INSTANTIATE_TEST_SUITE_P(Cases, CancelAfterTest,
                         ::testing::Values(CancelAfterCase{"Once", {1.0}, {0.5, 0.5, 0.5}, 1},
                                           CancelAfterCase{"LaterCallWins", {1.0, 2.0}, {1.0, 0.5, 0.5}, 2},
                                           CancelAfterCase{"SoonerCallWins", {2.0, 0.5}, {0.5, 1.0}, 0},
                                           CancelAfterCase{"Zero", {0.0}, {0.0}, 0},
                                           CancelAfterCase{"InfiniteDisarms", {1.0, std::numeric_limits<double>::infinity()}, {5.0, 5.0}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CancellationTokenSourceTest, CancelAfterOfADestroyedSourceNeverFires) {
    CancellationToken token;
    {
        CancellationTokenSource source;
        token = source.Token();
        source.CancelAfter(0.5);
    }
    // Moves the clock past the 0.5 s at which the destroyed source was due to cancel.
    Advance(1.0);
    EXPECT_FALSE(token.IsCancellationRequested());
}

}  // namespace
}  // namespace engine
