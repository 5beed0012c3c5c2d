#include "game/DailyHintManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/time/DateTime.h"
#include "game/startup/StartupFixture.h"
#include "game/state/GlobalGameData.h"
#include "ui/DailyHintScreen.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::game::DailyHintManager;
using brenlow::game::GlobalGameData;
using brenlow::ui::DailyHintScreen;

const std::string kDateKey(DailyHintManager::SAVEDATA_GET_HINT_DATE);

// The game state read from a configuration of the test's own (the daily switch as each test says),
// then the main canvas from the shipped package and the daily-hint manager.
class DailyHintManagerTest : public startup_test::StartupFixture {
protected:
    void Begin(bool dailySwitch) {
        WriteCatalogue(20);
        WriteConfig(std::string(R"({"ConfigVersion": 1, "MaxLoopLevel": 20, "FreeHintEveryDay": )") + (dailySwitch ? "1" : "0") +
                    R"(, "ParamsOnStart": {"hintCount": 3, "hintCount_B": 3, "hintCount_C": 3}})");
        InitState();
        engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
        parts = brenlow::ui::UIScreenBuilder::BuildMainCanvas();
        daily = engine::GameObject::Create("DailyHintManager")->AddComponent<DailyHintManager>();
        engine::FrameLoop::RunFrames(1);
    }
    DailyHintScreen* Popup() const { return parts.Get<DailyHintScreen>(); }
    bool PopupUp() const { return Popup()->GetGameObject()->ActiveSelf(); }
    static void Hours(double h) { engine::Clock::AdvanceSeconds(h * 3600.0); }
    static void FocusBack() {
        engine::World::SendApplicationFocus(false);
        engine::World::SendApplicationFocus(true);
        engine::FrameLoop::RunSeconds(0.8);
    }
    void Take() {
        ASSERT_TRUE(PopupUp());
        Popup()->getBtn->onClick.Invoke();
        engine::FrameLoop::RunSeconds(0.8);
    }

    brenlow::ui::UIScreenBuilder::MainCanvasParts parts;
    DailyHintManager* daily = nullptr;
};

TEST_F(DailyHintManagerTest, TheFirstHintComesADayAfterTheFirstCheckOnlyWhenFocusReturnsAndOnlyOnce) {
    Begin(true);
    const std::int64_t first = engine::DateTime::Now().Ticks();
    DailyHintManager::Init();
    engine::FrameLoop::RunSeconds(0.8);
    EXPECT_TRUE(DailyHintManager::RuleActive());
    EXPECT_FALSE(PopupUp());
    // Stored as the local moment of the first check minus one second.
    EXPECT_EQ(engine::PlayerPrefs::GetString(kDateKey, ""), std::to_string(first - engine::TimeSpan::TicksPerSecond));

    // A game left in the foreground past the due time offers nothing until focus returns.
    Hours(24.0 - 2.0 / 3600);
    FocusBack();
    EXPECT_FALSE(PopupUp());
    Hours(2.0 / 3600);
    engine::FrameLoop::RunSeconds(1);
    EXPECT_FALSE(PopupUp());
    FocusBack();
    EXPECT_TRUE(PopupUp());
    EXPECT_TRUE(daily->NowGiveProcess());
    // A popup that is up is not offered a second time.
    FocusBack();
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 3);
    Take();
    EXPECT_FALSE(PopupUp());
    EXPECT_FALSE(daily->NowGiveProcess());
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 4);
    // Taken: the count is kept with the date at once, before any level is solved.
    EXPECT_EQ(engine::PlayerPrefs::GetString(kDateKey, ""), std::to_string(engine::DateTime::Now().Ticks()));
    Restart();
    InitState();
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 4);

    // The next one is due exactly 24 hours after it was taken.
    Hours(23.9);
    FocusBack();
    EXPECT_FALSE(PopupUp());
    Hours(0.1);
    FocusBack();
    EXPECT_TRUE(PopupUp());
}

TEST_F(DailyHintManagerTest, WithTheSwitchOffNothingIsStoredNorOffered) {
    Begin(false);
    DailyHintManager::Init();
    Hours(48);
    FocusBack();
    EXPECT_FALSE(DailyHintManager::RuleActive());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(kDateKey));
    EXPECT_FALSE(PopupUp());
}

TEST_F(DailyHintManagerTest, AStoredDateThatIsNoDateIsTakenAsAbsentWithOneWarning) {
    for (const std::string stored : {"yesterday", "-5", "99999999999999999999999", ""}) {
        SCOPED_TRACE(stored);
        engine::PlayerPrefs::SetString(kDateKey, stored);
        mLines.clear();
        EXPECT_FALSE(DailyHintManager::StoredDate().has_value());
        EXPECT_EQ(CountLines("[DailyHintManager] the stored date"), 1);
    }
    Begin(true);
    engine::PlayerPrefs::SetString(kDateKey, "not a date");
    DailyHintManager::Init();
    engine::FrameLoop::RunSeconds(0.8);
    // A fresh first date: no popup now, one a day later.
    EXPECT_FALSE(PopupUp());
    ASSERT_TRUE(DailyHintManager::StoredDate().has_value());
    Hours(24);
    FocusBack();
    EXPECT_TRUE(PopupUp());
}

}  // namespace
