/*
 * Exercises the rating popup from the decision to show it to what it stores, reports and opens.
 * Offer runs the stored rules and, if they allow it, leaves the popup open; taps on stars, rate or
 * close then decide the outcome. Rating sends the star count and blocks later offers, while
 * closing sends a cancel event and leaves a later offer possible. The tests share stored
 * preferences, a simulated clock and configuration with the screen, so the order of resets, clock
 * steps and offers matters. In each outcome the caller's callback must run exactly once per offer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "PlayerScreensFixture.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/state/GlobalGameData.h"
#include "ui/ButtonHandleClick.h"
#include "ui/RateGameScreen.h"
#include "ui/RateGameScreen_StarsController.h"

namespace {

using brenlow::game::GlobalGameData;
using brenlow::ui::RateGameScreen;
using engine::PlayerPrefs;

// One hour in clock ticks of 100 ns: 3600 s times 10,000,000 ticks per second.
constexpr std::int64_t kHour = 36'000'000'000LL;

class RateGameScreenTest : public quarrow::test::PlayerScreensFixture {
protected:
    void SetUp() override {
        PlayerScreensFixture::SetUp();
        screen = parts.Get<RateGameScreen>();
        ASSERT_NE(screen, nullptr);
        stars = screen->starsController.Get();
        ASSERT_NE(stars, nullptr);
        // The identifier ends up in the store address and the level in the event's show reason, so
        // the expected strings below depend on these two lines.
        engine::Application::SetIdentifier("com.example.quarrow");
        GlobalGameData::SetLevel(3);
    }
    // Offers the popup; true when it appeared. `hidden` counts the callback.
    bool Offer() {
        // When the rules refuse, the callback runs within Show. Otherwise it waits for the popup
        // to close, and the second of play gives the opening animation time to finish.
        screen->Show([this] { ++hidden; });
        Play(1.0);
        return screen->GetGameObject()->ActiveSelf();
    }
    // Stars are numbered from 1 as the player counts them, so star 5 is index 4.
    void TapStar(int n) { TapAt(stars->starBtns[static_cast<std::size_t>(n - 1)]->GetGameObject()); }
    void TapRate() { TapAt(screen->rateBtn->GetGameObject()); }
    // The engine button sits on the same object as rateBtn and is fetched separately, because its
    // locked state is what the tests read.
    engine::Button* RateButton() const { return screen->rateBtn->GetGameObject()->GetComponent<engine::Button>(); }
    // The stars' fills, to the nearest hundredth.
    std::vector<float> Fills() const {
        // Rounding lets the tests compare whole vectors exactly: a fill of 0.997 becomes 1.0.
        std::vector<float> out;
        for (const auto& img : stars->starFillImgs) out.push_back(std::round(img->fillAmount * 100.0f) / 100.0f);
        return out;
    }
    // rate_us as sent: {rate_result, native, show_reason}.
    std::vector<std::string> RateEvents() const {
        // One string per event lets a test check values and number of events together. Five stars
        // give "5 - level_3_finished", and a cancel gives "0 native level_3_finished".
        std::vector<std::string> out;
        for (const auto* e : Events("rate_us"))
            out.push_back(std::to_string(*e->parameters.GetInt("rate_result")) + " " +
                          (*e->parameters.GetBool("native") ? "native" : "-") + " " + *e->parameters.GetString("show_reason"));
        return out;
    }

    RateGameScreen* screen = nullptr;
    brenlow::ui::RateGameScreen_StarsController* stars = nullptr;
    int hidden = 0;
};

// The stored rules, in their order: session, never again, 24 hours, three appearances.
TEST_F(RateGameScreenTest, ShowRulesDecideWhetherThePopupAppears) {
    // Playing frames does not move the simulated clock: rows that show the popup still expect
    // exactly this value to be stored, even after earlier rows have played several seconds.
    const std::int64_t now = kStartTicks;
    struct Case {
        const char* name;
        int sessions;
        // Empty means the key is absent, which differs from a stored 0: only the value 1 blocks
        // the popup here.
        std::optional<int> dontShow;
        std::optional<std::string> lastShow;
        int count;
        bool appears;
        int countAfter;
    };
    // The waiting time is 24 hours, or 864,000,000,000 ticks, so 23 hours is refused and 25
    // accepted. A stored time two hours ahead gives a negative gap and is refused too. The count
    // limit holds regardless of time: with 2 stored the popup appears and the count becomes 3, but
    // with 3 stored even 480 hours do not help.
    const Case cases[] = {
        {"first session (the shipped configuration allows it)", 1, {}, {}, 0, true, 1},
        {"fresh install, later session", 2, {}, {}, 0, true, 1},
        {"23 hours after the last", 2, {}, std::to_string(now - 23 * kHour), 1, false, 1},
        {"25 hours after the last", 2, {}, std::to_string(now - 25 * kHour), 1, true, 2},
        {"third appearance", 2, {}, std::to_string(now - 48 * kHour), 2, true, 3},
        {"a fourth offer", 5, {}, std::to_string(now - 480 * kHour), 3, false, 3},
        {"rated before", 2, 1, {}, 0, false, 0},
        {"never-again flag of another value", 2, 0, {}, 0, true, 1},
        {"clock set back before the last", 2, {}, std::to_string(now + 2 * kHour), 1, false, 1},
        {"stored time 0", 2, {}, "0", 1, true, 2},
        {"stored time negative", 2, {}, "-5", 1, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows must not inherit the count, time or flag that an earlier appearance wrote.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("brenlow_sessions_counter", c.sessions);
        if (c.dontShow) PlayerPrefs::SetInt(RateGameScreen::kDontShowAgainKey, *c.dontShow);
        if (c.lastShow) PlayerPrefs::SetString(RateGameScreen::kLastShowKey, *c.lastShow);
        if (c.count) PlayerPrefs::SetInt(RateGameScreen::kShowCountKey, c.count);
        hidden = 0;
        EXPECT_EQ(Offer(), c.appears);
        EXPECT_EQ(PlayerPrefs::GetInt(RateGameScreen::kShowCountKey, 0), c.countAfter);
        if (c.appears) {
            EXPECT_EQ(hidden, 0) << "the callback waits for the popup to go";
            EXPECT_EQ(PlayerPrefs::GetString(RateGameScreen::kLastShowKey, ""), std::to_string(now));
            TapAt(screen->closeBtn->GetGameObject());
            Play(1.0);
        } else {
            // A refused offer must leave the stored time as it was; "none" stands for a key that
            // was never written.
            EXPECT_EQ(PlayerPrefs::GetString(RateGameScreen::kLastShowKey, "none"), c.lastShow.value_or("none"));
        }
        // Rows that showed the popup reach 1 through the tap on close, refused rows through Show
        // itself.
        EXPECT_EQ(hidden, 1) << "exactly once, at once when the popup does not appear";
    }
}

// A stored time that is no tick count counts as never shown, with one line; the popup still appears.
TEST_F(RateGameScreenTest, AStoredTimeThatDoesNotParseCountsAsZero) {
    // The 20-digit text exceeds the 64-bit range. The last one fits in 64 bits and is still
    // refused, so being an integer is not enough to count as a time.
    for (const char* text : {"abc", "12 34", "", "99999999999999999999", "3155378976000000000"}) {
        SCOPED_TRACE(text);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("brenlow_sessions_counter", 2);
        PlayerPrefs::SetString(RateGameScreen::kLastShowKey, text);
        // Without this the line logged for the previous text would be counted again.
        log.clear();
        EXPECT_TRUE(Offer());
        EXPECT_EQ(LogLines("[RateGameScreen] the stored time of the last appearance is not a tick count"), 1);
        TapAt(screen->closeBtn->GetGameObject());
        Play(1.0);
    }
}

TEST_F(RateGameScreenTest, StarsFillOneAfterTheOtherAndEmptyFromTheLast) {
    ASSERT_TRUE(Offer());
    EXPECT_EQ(Fills(), std::vector<float>(5, 0.0f));
    int started = 0, completed = 0;
    std::vector<int> clicked;
    auto c1 = stars->OnStarAnimStartEvent.Connect(&started, [&started] { ++started; });
    auto c2 = stars->OnStarAnimCompleteEvent.Connect(&completed, [&completed] { ++completed; });
    // Despite its name the event fires for any star count and passes that count along.
    auto c3 = stars->On5StarClickedEvent.Connect(&clicked, [&clicked](int n) { clicked.push_back(n); });

    TapStar(5);
    EXPECT_FALSE(stars->starBtns[0]->IsInteractable()) << "locked while filling";
    Play(0.15);  // the first star is full, the second on its way
    EXPECT_FLOAT_EQ(Fills()[0], 1.0f);
    EXPECT_GT(Fills()[1], 0.0f);
    EXPECT_FLOAT_EQ(Fills()[4], 0.0f);
    Play(0.5);
    EXPECT_EQ(Fills(), std::vector<float>(5, 1.0f));
    EXPECT_TRUE(stars->starBtns[0]->IsInteractable());

    // Down to three: star 5 empties first, then star 4.
    TapStar(3);
    // With the two frames of the tap this is about 0.13 s, when star 5 is already empty and star 4
    // is partly so.
    Play(0.1);
    EXPECT_FLOAT_EQ(Fills()[4], 0.0f);
    EXPECT_GT(Fills()[3], 0.0f);
    Play(0.3);
    EXPECT_EQ(Fills(), (std::vector<float>{1, 1, 1, 0, 0}));

    // The last filled star again: no animation, but the count is reported.
    TapStar(3);
    Play(0.3);
    EXPECT_EQ(clicked, (std::vector<int>{5, 3, 3}));
    // Three taps gave three clicks but only two animations, since the last tap left the count at
    // 3.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(completed, 2);
    // This is the number of filled stars, not a zero-based index.
    EXPECT_EQ(screen->StarsIndx(), 3);
}

// Default logic: five stars only fill; the rate button then goes to the store and closes for good.
TEST_F(RateGameScreenTest, FiveStarsThenTheRateButtonOpenTheStoreAndBlockThePopup) {
    ASSERT_TRUE(Offer());
    EXPECT_FALSE(RateButton()->IsInteractable()) << "no stars yet";
    TapStar(5);
    Play(0.2);
    EXPECT_FALSE(RateButton()->IsInteractable()) << "still filling";
    Play(0.6);
    EXPECT_TRUE(RateButton()->IsInteractable());
    EXPECT_TRUE(bridge->OpenedURLs.empty()) << "the default logic waits for the rate button";
    TapRate();
    EXPECT_EQ(bridge->OpenedURLs, std::vector<std::string>{"market://details?id=com.example.quarrow"});
    EXPECT_EQ(LogLines("[RateGameScreen] IsNativePopupShowed:False"), 1);
    // The close button locks together with the rating. Otherwise the late tap could add a cancel
    // event after the rating, and the single-event check below would fail.
    EXPECT_FALSE(screen->closeBtn->IsInteractable());
    TapAt(screen->closeBtn->GetGameObject());  // a late tap on close reports nothing more
    Play(1.0);
    EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(RateEvents(), std::vector<std::string>{"5 - level_3_finished"});
    EXPECT_EQ(PlayerPrefs::GetInt(RateGameScreen::kDontShowAgainKey, -1), 1);
    Play(0.1);
    // Three days clear the 24-hour rule and the count is only 1, so the refusal must come from the
    // never-again flag.
    engine::Clock::AdvanceSeconds(3 * 86400);
    EXPECT_FALSE(Offer()) << "never again after a rating";
}

TEST_F(RateGameScreenTest, FewerStarsCloseForGoodWithoutTheStore) {
    ASSERT_TRUE(Offer());
    TapStar(3);
    Play(0.6);
    TapRate();
    Play(1.0);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(bridge->OpenedURLs.empty());
    // The event carries the chosen count, and the flag is set just as for five stars; only the
    // visit to the store is missing.
    EXPECT_EQ(RateEvents(), std::vector<std::string>{"3 - level_3_finished"});
    EXPECT_EQ(PlayerPrefs::GetInt(RateGameScreen::kDontShowAgainKey, -1), 1);
}

// Closing without rating sends the cancel form; the rules may offer the popup again a day later.
TEST_F(RateGameScreenTest, CloseSendsTheCancelFormAndThePopupMayComeAgain) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Cleared so that the second round is not compared against the first round's event as
        // well.
        sink.events.clear();
        ASSERT_TRUE(Offer());
        TapStar(4);
        Play(0.6);
        if (round == 0) {
            TapAt(screen->closeBtn->GetGameObject());
        } else {
            Back();  // the back action is the close button
        }
        Play(1.0);
        EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
        // Four stars were filled, yet the event reports 0: a selection that was not confirmed is
        // not sent.
        EXPECT_EQ(RateEvents(), std::vector<std::string>{"0 native level_3_finished"});
        EXPECT_EQ(PlayerPrefs::GetInt(RateGameScreen::kDontShowAgainKey, -1), -1);
        EXPECT_FALSE(Offer()) << "not within 24 hours";
        // 25 hours pass the waiting time, and the count has reached only 1 when the second round
        // offers the popup.
        engine::Clock::AdvanceSeconds(25 * 3600);
    }
    // Each round adds two: one from closing the popup and one from the refused offer after it.
    EXPECT_EQ(hidden, 4);
}

// The second logic goes to the store as soon as five stars have filled.
TEST_F(RateGameScreenTest, SecondLogicGoesToTheStoreWhenFiveStarsHaveFilled) {
    UseConfigWith("RateUsPopupLogic", 1);
    // UseConfigWith resets the game state, so the level from SetUp has to be set again for the
    // event's show reason.
    GlobalGameData::SetLevel(3);
    // Confirms that the changed configuration was read; otherwise the test would go on with the
    // default logic.
    ASSERT_EQ(GlobalGameData::RateUsPopupLogicType(), brenlow::game::RateGameScreenLogicTypes::Ver2);
    ASSERT_TRUE(Offer());
    TapStar(5);
    EXPECT_FALSE(RateButton()->IsInteractable());
    Play(0.2);
    EXPECT_TRUE(bridge->OpenedURLs.empty()) << "not before the stars are full";
    Play(0.4);
    EXPECT_EQ(bridge->OpenedURLs, std::vector<std::string>{"market://details?id=com.example.quarrow"});
    // The popup closes without a tap on the rate button, because filling the fifth star already
    // counts as the rating.
    Play(1.0);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(RateEvents(), std::vector<std::string>{"5 - level_3_finished"});
    EXPECT_EQ(PlayerPrefs::GetInt(RateGameScreen::kDontShowAgainKey, -1), 1);
}

// In the first session the configuration may keep the popup away: the callback runs at once and
// nothing is stored.
TEST_F(RateGameScreenTest, FirstSessionWithoutPermissionStoresNothing) {
    UseConfigWith("RatePopupShowInFirstSession", 0);
    PlayerPrefs::SetInt("brenlow_sessions_counter", 1);
    EXPECT_FALSE(Offer());
    EXPECT_EQ(hidden, 1);
    // HasKey is used because reading with a default could not tell an absent count from a stored
    // 0.
    EXPECT_FALSE(PlayerPrefs::HasKey(RateGameScreen::kShowCountKey));
    EXPECT_FALSE(PlayerPrefs::HasKey(RateGameScreen::kLastShowKey));
    // The configuration is still the restrictive one, so this shows that it applies to the first
    // session only.
    PlayerPrefs::SetInt("brenlow_sessions_counter", 2);
    EXPECT_TRUE(Offer()) << "a later session may";
}

// The rate button tapped too early shows the hint once; it then pulses.
TEST_F(RateGameScreenTest, TheRateButtonBeforeAnyStarShowsThePulsingHint) {
    ASSERT_TRUE(Offer());
    // The hint is hidden by a scale of zero, so its scale is what the test follows.
    EXPECT_EQ(screen->descrTextRT->LocalScale().x, 0.0f);
    // The engine button is not interactable before stars are chosen, yet the tap must still reach
    // the screen to bring up the hint.
    TapRate();
    EXPECT_TRUE(screen->GetGameObject()->ActiveSelf());
    Play(0.5);
    EXPECT_NEAR(screen->descrTextRT->LocalScale().x, 1.0f, 0.02);
    Play(0.5);
    // Sampled half a second apart, the scale goes from 1.0 to 1.1 and back to 1.0, which is one
    // full pulse.
    EXPECT_NEAR(screen->descrTextRT->LocalScale().x, 1.1f, 0.02);
    Play(0.5);
    EXPECT_NEAR(screen->descrTextRT->LocalScale().x, 1.0f, 0.02);
    TapRate();  // already shown: nothing changes
    // An early tap is no rating: it neither sends an event nor ends the offer.
    EXPECT_TRUE(Events("rate_us").empty());
    EXPECT_EQ(hidden, 0);
}

}  // namespace
