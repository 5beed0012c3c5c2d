#include "push/PushNotifyManager.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../startup/StartupFixture.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/DateTime.h"
#include "engine/core/World.h"
#include "game/DailyHintManager.h"
#include "localization/LocalizationManager.h"
#include "push/SavedNotifies.h"
#include "sdk/notifications/LocalNotifications.h"
#include "sdk/notifications/RecordingLocalNotifications.h"

namespace {

using brenlow::push::PushNotifyManager;
using brenlow::push::SavedNotifies;
using engine::DateTime;
using engine::DateTimeKind;

// Day 1 at 20:00 (five minutes after the tests' 19:55 start), day 2 at 12:30 and 20:00, day 4 at 09:15.
constexpr const char* kSet = R"({
  "MinMinutesToPushNotify": 10,
  "DayList1": [{"ID": "d1", "TitleText": "key_t", "DescriptionText": "key_b", "StartTimeHour": 20, "StartTimeMinutes": 0}],
  "DayList2": [{"ID": "d2a", "TitleText": "key_t", "DescriptionText": "key_b", "StartTimeHour": 12, "StartTimeMinutes": 30},
               {"ID": "d2b", "TitleText": "key_t", "DescriptionText": "key_b", "StartTimeHour": 20, "StartTimeMinutes": 0}],
  "DayList4": [{"ID": "d4", "TitleText": "key_t", "DescriptionText": "key_b", "StartTimeHour": 9, "StartTimeMinutes": 15}]
})";

std::int64_t TicksAt(int year, int month, int day, int hour, int minute) {
    return DateTime::FromParts(year, month, day, hour, minute, 0, 0, DateTimeKind::Utc)->Ticks();
}

// A scheduler over a recording notification centre at 2026-05-05 19:55 local (UTC, offset 0), with a
// language file whose body carries the level twice.
class PushNotifyManagerTest : public startup_test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        engine::Clock::UseSimulated(TicksAt(2026, 5, 5, 19, 55));
        engine::Clock::SetLocalOffsetMinutes(0);
        WriteResource("loca/lang_ids", R"({"IDS": [{"language_code": "en", "region_code": "", "script_code": "",
            "localization_file": "en", "level_description_file": "en", "is_default": 1}]})");
        WriteResource("loca/main/en", R"({"Keys": [{"key": "key_t", "value": "Title"},
            {"key": "key_b", "value": "Level %level% waits; %level% is yours"}]})");
        brenlow::localization::LocalizationManager::Init();
        center = std::make_shared<sdk::RecordingLocalNotifications>();
        sdk::LocalNotifications::Set(center);
    }
    void TearDown() override {
        engine::Clock::UseSystemLocalOffset();
        StartupFixture::TearDown();
    }
    // Creates the scheduler and runs its start-up to the end.
    PushNotifyManager* Start(const std::string& set = kSet) {
        WriteResource("pushNotifiesSets", set);
        manager = engine::GameObject::Create("PushNotifyManager")->AddComponent<PushNotifyManager>();
        engine::Task<void> task = manager->InitService(engine::CancellationToken::None);
        for (int i = 0; i < 5 && !task.IsCompleted(); ++i) engine::FrameLoop::RunFrames(1);
        EXPECT_TRUE(task.IsCompleted());
        return manager;
    }
    void Leave() { engine::World::SendApplicationFocus(false); }
    void Return() { engine::World::SendApplicationFocus(true); }
    std::vector<std::int64_t> SentTicks() const {
        std::vector<std::int64_t> out;
        for (const auto& n : center->SentSinceCancel()) out.push_back(n.fireTime.Ticks());
        return out;
    }
    std::vector<std::int64_t> SavedTicks() const {
        std::string why;
        const auto saved = SavedNotifies::FromJson(engine::PlayerPrefs::GetString(std::string(PushNotifyManager::SAVE_DATA_SCHEDULED_DATES), ""), why);
        std::vector<std::int64_t> out;
        if (saved)
            for (const auto& s : saved->SavedNotifiesList) out.push_back(s.Ticks);
        return out;
    }

    std::shared_ptr<sdk::RecordingLocalNotifications> center;
    PushNotifyManager* manager = nullptr;
};

TEST_F(PushNotifyManagerTest, StartRegistersTheChannelAndCancelsEverything) {
    Start();
    EXPECT_TRUE(manager->NotifyCenterInited());
    ASSERT_EQ(center->Names(), (std::vector<std::string>{"register_channel", "cancel_all"}));
    EXPECT_EQ(center->Calls[0].channel.id, "brenlow_channel_0");
    EXPECT_EQ(center->Calls[0].channel.importance, 4);
    EXPECT_EQ(PushNotifyManager::Instance(), manager);
    EXPECT_NE(manager->GetTransform()->Find(PushNotifyManager::kCenterObjectName), nullptr);
}

TEST_F(PushNotifyManagerTest, TheWeekIsAnchoredOnTheFirstLeaveKeptOnTheNextAndFreshOnceEverythingPassed) {
    Start();
    center->Calls.clear();
    Leave();
    // Cancel first, then the week without the 20:00 of today (five minutes ahead, not more than ten).
    ASSERT_FALSE(center->Calls.empty());
    EXPECT_EQ(center->Calls.front().name, "cancel_all");
    const std::vector<std::int64_t> week = {TicksAt(2026, 5, 6, 12, 30), TicksAt(2026, 5, 6, 20, 0), TicksAt(2026, 5, 8, 9, 15)};
    EXPECT_EQ(SentTicks(), week);
    // Every planned time is saved, the one not sent included.
    EXPECT_EQ(SavedTicks(), (std::vector<std::int64_t>{TicksAt(2026, 5, 5, 20, 0), TicksAt(2026, 5, 6, 12, 30),
                                                       TicksAt(2026, 5, 6, 20, 0), TicksAt(2026, 5, 8, 9, 15)}));
    for (const auto& n : center->SentSinceCancel()) {
        EXPECT_EQ(n.title, "Title");
        EXPECT_EQ(n.text, "Level 1 waits; 1 is yours");
        EXPECT_EQ(n.channel, "brenlow_channel_0");
    }
    EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(PushNotifyManager::SAVE_LAST_UNFOCUSED_DATE), ""), "2026;5;5;19;55");

    // Back within a minute: all cancelled; leaving again keeps the saved times (today's 20:00 is
    // still ahead, so nothing moves).
    engine::Clock::AdvanceSeconds(30);
    Return();
    EXPECT_EQ(center->Calls.back().name, "cancel_all");
    Leave();
    EXPECT_EQ(SentTicks(), week);

    // A day later the two passed times move a week on (after the future ones); the 20:00 of that day,
    // five minutes ahead, is kept but not sent.
    engine::Clock::AdvanceSeconds(24 * 3600.0);
    Return();
    brenlow::game::GlobalGameData::SetLevel(12);
    Leave();
    EXPECT_EQ(SentTicks(), (std::vector<std::int64_t>{TicksAt(2026, 5, 8, 9, 15), TicksAt(2026, 5, 12, 20, 0),
                                                      TicksAt(2026, 5, 13, 12, 30)}));
    EXPECT_EQ(SavedTicks(), (std::vector<std::int64_t>{TicksAt(2026, 5, 6, 20, 0), TicksAt(2026, 5, 8, 9, 15),
                                                       TicksAt(2026, 5, 12, 20, 0), TicksAt(2026, 5, 13, 12, 30)}));
    ASSERT_FALSE(center->SentSinceCancel().empty());
    EXPECT_EQ(center->SentSinceCancel().front().text, "Level 12 waits; 12 is yours");

    // Eight days on every saved time has passed: a fresh week from the new day (2026-05-14 19:55.5).
    engine::Clock::AdvanceSeconds(8 * 24 * 3600.0);
    Return();
    Leave();
    EXPECT_EQ(SentTicks(), (std::vector<std::int64_t>{TicksAt(2026, 5, 15, 12, 30), TicksAt(2026, 5, 15, 20, 0),
                                                      TicksAt(2026, 5, 17, 9, 15)}));
    EXPECT_EQ(SavedTicks().front(), TicksAt(2026, 5, 14, 20, 0));
}

TEST_F(PushNotifyManagerTest, AnUnreadableOrStraySavedWeekIsReplacedOnceAndUnknownEntriesAreDropped) {
    Start();
    const std::string key(PushNotifyManager::SAVE_DATA_SCHEDULED_DATES);
    const std::int64_t ahead = TicksAt(2026, 5, 6, 20, 0);
    struct Case {
        std::string stored;
        std::size_t sent;          // notifications sent after the leave
        int warnings;              // lines naming the saved week
    } cases[] = {
        {"not json", 3, 1},
        {R"({"SavedNotifiesList": 5})", 3, 1},
        {R"([1,2])", 3, 1},
        // One good future entry kept; an unknown ID and a day outside 0-6 dropped with one line.
        {R"({"SavedNotifiesList":[{"Ticks":)" + std::to_string(ahead) + R"(,"ID":"d2b","Day":1},)"
         R"({"Ticks":)" + std::to_string(ahead) + R"(,"ID":"gone","Day":1},{"Ticks":)" + std::to_string(ahead) +
             R"(,"ID":"d1","Day":9}]})",
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::SetString(key, c.stored);
        mLines.clear();
        Leave();
        EXPECT_EQ(center->SentSinceCancel().size(), c.sent);
        EXPECT_EQ(CountLines("[PushNotifyManager"), c.warnings + static_cast<int>(c.sent));
        // Nothing is planned twice.
        const std::vector<std::int64_t> sent = SentTicks();
        for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_LT(sent[i - 1], sent[i]);
        Return();
    }
}

TEST_F(PushNotifyManagerTest, CountsWhatShowedWhileAwayUnlessAnAdTookTheFocus) {
    Start();
    Leave();
    // Two days later at 13:00: today's 20:00 (not sent, too close) is not counted; day 2's two are.
    engine::Clock::AdvanceSeconds((41 * 60 + 5) * 60.0);
    Return();
    EXPECT_EQ(manager->ShowedPushesCount(), 2);
    EXPECT_EQ(center->Calls.back().name, "cancel_all");
    // Stored leave times that are not such texts count nothing, with one line.
    engine::PlayerPrefs::SetString(std::string(PushNotifyManager::SAVE_LAST_UNFOCUSED_DATE), "2026;5;x;1;2");
    mLines.clear();
    engine::World::SendApplicationFocus(true);
    EXPECT_EQ(manager->ShowedPushesCount(), 0);
    EXPECT_EQ(CountLines("unreadable"), 1);
}

TEST_F(PushNotifyManagerTest, AnEmptySetDeletesTheSavedWeekAndARefusedChannelPlansNothing) {
    engine::PlayerPrefs::SetString(std::string(PushNotifyManager::SAVE_DATA_SCHEDULED_DATES), "{}");
    Start(R"({"MinMinutesToPushNotify": 10})");
    Leave();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(std::string(PushNotifyManager::SAVE_DATA_SCHEDULED_DATES)));
    EXPECT_TRUE(center->SentSinceCancel().empty());
    engine::Destroy(manager->GetGameObject());
    engine::FrameLoop::RunFrames(1);

    center->Allowed = false;
    center->Calls.clear();
    Start();
    EXPECT_FALSE(manager->NotifyCenterInited());
    Leave();
    Return();
    EXPECT_EQ(center->Names(), (std::vector<std::string>{"register_channel"}));
    mLines.clear();
    PushNotifyManager::SchedulePush("t", "b", DateTime::Now().AddHours(2));
    EXPECT_EQ(CountLines("[PushNotifyManager::SchedulePush] no notification centre"), 1);
    EXPECT_EQ(center->Names(), (std::vector<std::string>{"register_channel"}));
}

TEST_F(PushNotifyManagerTest, TheDailyHintReminderComesAfterTheWeeksCancelAndOnlyWhileTheRuleRuns) {
    WriteConfig(R"({"FreeHintEveryDay": 1})");
    InitState();
    Start();
    auto* daily = engine::GameObject::Create("DailyHintManager")->AddComponent<brenlow::game::DailyHintManager>();
    // Not yet running: no reminder.
    center->Calls.clear();
    Leave();
    for (const auto& n : center->SentSinceCancel()) EXPECT_NE(n.intentData.rfind("custom_", 0), 0u);
    Return();

    brenlow::game::DailyHintManager::Init();
    ASSERT_TRUE(daily->RuleActive());
    // 23 hours after the first check the reminder is due one hour ahead, and it outlives the cancel.
    engine::Clock::AdvanceSeconds(23 * 3600.0);
    center->Calls.clear();
    Leave();
    const auto sent = center->SentSinceCancel();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().intentData.rfind("custom_", 0), 0u);
    EXPECT_EQ(sent.back().title, "key_not_found: key_dailyhintpush_title");
    const DateTime due = DateTime::Now().AddHours(1).AddSeconds(-1);
    EXPECT_LE(std::llabs(sent.back().fireTime.Ticks() - due.Ticks()), 10'000'000LL);
    Return();

    // 25 hours after: the hint is due already; no reminder.
    engine::Clock::AdvanceSeconds(2 * 3600.0);
    center->Calls.clear();
    Leave();
    for (const auto& n : center->SentSinceCancel()) EXPECT_NE(n.intentData.rfind("custom_", 0), 0u);
}

}  // namespace
