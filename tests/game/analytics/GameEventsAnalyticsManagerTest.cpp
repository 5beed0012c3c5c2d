/*
 * Checks the path of an analytics event from the static SendEvent methods through the manager in
 * use to its sinks. Before initialisation events wait in a queue; afterwards they go out at once
 * unless a backlog is left, which drains a little per frame or in full when the application loses
 * focus, pauses or the manager is destroyed. Late events take another way: they are stored in
 * PlayerPrefs, one per event name, and are delivered at the next start after the queue. The
 * remaining tests cover the normalised text, throttling, damaged storage, failing sinks and cohort
 * changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

#include "AnalyticsTestSupport.h"
#include "analytics/gameevents/EventData.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "game/state/GlobalGameData.h"

using namespace brenlow::analytics::gameevents;
using brenlow::ads::AdShowResTypes;
using brenlow::ads::AdTypes;
using brenlow::ads::PlacementId;
using M = GameEventsAnalyticsManager;

namespace {

class GameEventsAnalyticsManagerTest : public quarrow::test::AnalyticsFixture {
protected:
    // A member of the fixture, so it still exists when TearDown resets the engine, which a local
    // of the test body does not.
    quarrow::test::RecordingSink sink;
};

// Only the placement varies, so tests tell two stored watch events apart by it. The event is
// stored under the key ending in 2, its event number.
void LateWatch(PlacementId placement) {
    M::SendEventLate__video_ads_watch(AdTypes::Rewarded, placement, 3, "scene_3", 7, 1, AdShowResTypes::Watched, "", "",
                                      true);
}
// Stored under the key ending in 15. The circle id of -1 is sent as it is, unlike a level loop of
// -1, which is left out of the parameters.
void LateFinish() {
    M::SendEventLate__level_finish(4, M::LevelFinishResultTypes::game_closed, 12, 0, "scene_4", 8, 1,
                                   M::LevelFinishReasonTypes::game_closed, -1, 2);
}

TEST_F(GameEventsAnalyticsManagerTest, EarlyEventsThenStoredLateEventsThenLaterEvents) {
    auto* manager = MakeManager({&sink});
    LateFinish();  // stored first, still delivered after video_ads_watch
    LateWatch(PlacementId::Hint);
    M::SendEvent__settings(M::SettingsTypes::music, M::SettingsStatus::off);
    M::SendEvent__session(60, 2);
    EXPECT_TRUE(sink.events.empty());
    // Two and not four: the late events lie in PlayerPrefs and take no place in the queue.
    EXPECT_EQ(manager->QueuedCount(), 2u);

    auto task = Start(manager);
    EXPECT_TRUE(task.IsSucceeded());
    // Nothing waits any more at this point, so this event goes straight to the sink and ends up
    // last.
    M::SendEvent__popup_show(M::PopupShowTypes::settings, M::PopupShowStatus::show);
    EXPECT_EQ(sink.Names(),
              (std::vector<std::string>{"settings", "session", "video_ads_watch", "level_finish", "popup_show"}));
    // Delivery removes the stored copies; if they stayed, the next start would send them again.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("save_data_events_late_event_2"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("save_data_events_late_event_15"));
}

// A sink that takes 0.4 ms an event, so a frame's budget holds only a few of them.
class SlowSink : public quarrow::test::RecordingSink {
public:
    void SendEvent(GameEventsNames name, const engine::ParamMap& parameters, const engine::ParamMap& additional) override {
        // sleep_for lasts at least this long and may last longer, so tests can rely on an upper
        // limit of events per frame but only on a lower limit of one.
        std::this_thread::sleep_for(std::chrono::microseconds(400));
        RecordingSink::SendEvent(name, parameters, additional);
    }
    // The fps parameter of each session event received, in order.
    std::vector<std::int64_t> Numbers() const {
        std::vector<std::int64_t> out;
        for (const auto& e : events) {
            // Events without an fps parameter are skipped. std::get throws if the value is held as
            // any other type than a 64-bit integer.
            if (const auto* v = e.parameters.Find("fps")) out.push_back(std::get<std::int64_t>(*v));
        }
        return out;
    }
};

// Both ends are included: Count(1, 3) gives 1, 2, 3. The result is empty when from is greater than
// to.
std::vector<std::int64_t> Count(std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> v;
    for (std::int64_t i = from; i <= to; ++i) v.push_back(i);
    return v;
}

TEST_F(GameEventsAnalyticsManagerTest, ABacklogDrainsWithinEachFramesBudgetInOrderWithLaterEventsBehindIt) {
    SlowSink slow;
    auto* manager = MakeManager({&slow});
    // Thirty events cost at least 12 ms in the slow sink, far more than the frames of the start
    // may spend. The counter travels as the fps value, so Numbers shows both losses and changes of
    // order.
    for (int i = 1; i <= 30; ++i) M::SendEvent__session(i, 0);
    auto task = manager->InitService(engine::CancellationToken::None);
    engine::FrameLoop::RunFrames(2);
    ASSERT_TRUE(task.IsSucceeded());
    // 1 ms a frame holds a few 0.4 ms events, never the whole backlog.
    EXPECT_GE(slow.events.size(), 1u);
    EXPECT_LE(slow.events.size(), 12u);
    EXPECT_GT(manager->QueuedCount(), 0u);
    // An event posted now waits behind the backlog.
    M::SendEvent__session(31, 0);
    std::size_t frames = 0;
    // The limit of 200 frames ends the loop if the queue stops draining; the check after it then
    // fails instead of the test hanging.
    while (manager->QueuedCount() > 0 && frames < 200) {
        const std::size_t before = slow.events.size();
        engine::FrameLoop::RunFrame(1.0 / 60.0);
        EXPECT_GE(slow.events.size(), before + 1) << "each frame sends at least one waiting event";
        // At 0.4 ms each, events can begin at 0, 0.4 and 0.8 ms within a budget of 1 ms, which
        // makes three; four leaves one to spare.
        EXPECT_LE(slow.events.size(), before + 4) << "a frame spends about 1 ms on the backlog";
        ++frames;
    }
    EXPECT_EQ(manager->QueuedCount(), 0u);
    EXPECT_EQ(slow.Numbers(), Count(1, 31));
    // With nothing waiting, an event goes at once again, whatever the frame spent.
    M::SendEvent__session(32, 0);
    // No frame has run since the call, so the event can only have been sent directly.
    EXPECT_EQ(slow.events.size(), 32u);
}

TEST_F(GameEventsAnalyticsManagerTest, LosingFocusOrPausingSendsTheWholeBacklogAtOnce) {
    // Both ways of leaving the application must have the same effect, so the same steps run once
    // for each, with a new sink and manager.
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "pause" : "focus loss");
        SlowSink slow;
        auto* manager = MakeManager({&slow});
        for (int i = 1; i <= 20; ++i) M::SendEvent__session(i, 0);
        ASSERT_TRUE(Start(manager).IsSucceeded());
        // Without a backlog left here the flush below would prove nothing. Twenty events need at
        // least 8 ms, more than the start's frames allow.
        ASSERT_GT(manager->QueuedCount(), 0u);
        if (pause) {
            engine::World::SendApplicationPause(true);
        } else {
            engine::World::SendApplicationFocus(false);
        }
        EXPECT_EQ(manager->QueuedCount(), 0u);
        // While away, nothing waits for a frame either.
        M::SendEvent__session(21, 0);
        // Event 21 is present without a frame having run, and behind the twenty flushed ones.
        EXPECT_EQ(slow.Numbers(), Count(1, 21));
        // Brings the application back, so that the next round does not begin with it away.
        if (pause) {
            engine::World::SendApplicationPause(false);
        } else {
            engine::World::SendApplicationFocus(true);
        }
        // The manager points to a sink that is local to this round, so it has to go before that
        // sink does.
        engine::DestroyImmediate(manager->GetGameObject());
    }
}

TEST_F(GameEventsAnalyticsManagerTest, AManagerGoingAwaySendsWhatStillWaits) {
    SlowSink slow;
    auto* manager = MakeManager({&slow});
    for (int i = 1; i <= 20; ++i) M::SendEvent__session(i, 0);
    ASSERT_TRUE(Start(manager).IsSucceeded());
    ASSERT_GT(manager->QueuedCount(), 0u);
    // The sink is still in scope here, and no frame follows, so the remaining events must be sent
    // during the destruction itself.
    engine::DestroyImmediate(manager->GetGameObject());
    EXPECT_EQ(slow.Numbers(), Count(1, 20));
}

TEST_F(GameEventsAnalyticsManagerTest, InitialisationTakesOneFrameAndHonoursCancellation) {
    auto* manager = MakeManager({&sink});
    auto task = manager->InitService(engine::CancellationToken::None);
    // No frame has run yet, so a start that finished within the call would be caught here.
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_FALSE(manager->IsInited());
    engine::FrameLoop::RunFrames(2);
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_TRUE(manager->IsInited());

    auto* other = MakeManager({&sink});
    engine::CancellationTokenSource cts;
    // Cancelled before the call and checked without running a frame, so InitService itself has to
    // return a canceled task.
    cts.Cancel();
    EXPECT_TRUE(other->InitService(cts.Token()).IsCanceled());
}

TEST_F(GameEventsAnalyticsManagerTest, TwoLateWatchEventsKeepOnlyTheSecond) {
    auto* manager = MakeManager({&sink});
    LateWatch(PlacementId::Hint);
    // Both calls write to the same key, so the second replaces the first and only add_time is left
    // to deliver.
    LateWatch(PlacementId::Add_Time);
    Start(manager);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].parameters.GetString("placement"), "add_time");
}

TEST_F(GameEventsAnalyticsManagerTest, ARegularEventDeletesItsStoredLateTwin) {
    auto* manager = MakeManager({&sink});
    Start(manager);
    // Even with the pipeline running, a late event is only stored and not sent.
    LateWatch(PlacementId::Hint);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("save_data_events_late_event_2"));
    EXPECT_TRUE(sink.events.empty());
    // Ad type, placement and level all differ from the stored event. The match goes by event name
    // alone, so the stored one is deleted all the same.
    M::SendEvent__video_ads_watch(AdTypes::Interstitial, PlacementId::game_next_level, 5, "s", 9, 1,
                                  AdShowResTypes::Watched, "", "", true);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("save_data_events_late_event_2"));
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].parameters.GetString("placement"), "game_next_level");
}

TEST_F(GameEventsAnalyticsManagerTest, ALateEventKeepsTheCohortOfTheTimeItWasStored) {
    mCohort = "ParamsOnStart_group:B";
    MakeManager({&sink});
    LateFinish();
    const std::string stored = engine::PlayerPrefs::GetString("save_data_events_late_event_15");
    // rfind with position 0 tests for a prefix. The quote before the inner brace shows that the
    // parameters are stored as JSON text inside a JSON string, not as a nested object.
    EXPECT_EQ(stored.rfind("{\"EventName\":15,\"Parameters\":\"{", 0), 0u) << stored;

    // The next start: a new process with another cohort text.
    engine::World::Clear();
    mCohort = "ParamsOnStart_group:C";
    auto* manager = MakeManager({&sink});
    Start(manager);
    ASSERT_EQ(sink.events.size(), 1u);
    // Group b was current when the event was stored. A cohort looked up at delivery would give c.
    EXPECT_EQ(sink.events[0].additional.GetString("ab_group_main"), "paramsonstart_group:b");
    EXPECT_EQ(sink.events[0].parameters.GetString("result"), "game_closed");
    EXPECT_EQ(sink.events[0].parameters.GetInt("top_wrong_circle_id"), -1);
}

TEST_F(GameEventsAnalyticsManagerTest, DroppedNamesNeverReachASink) {
    auto* manager = MakeManager({&sink});
    Start(manager);
    M::SendEvent__game_started("en", "US", "", "en");
    M::SendEvent__activity(M::ActivityStatus::idle);
    M::SendEvent_user_props_debug();
    // Passes through to the sink, which shows that the three before it were dropped by name and
    // not because the pipeline was idle.
    M::SendEvent__level_state(M::LevelStates::pause);
    EXPECT_EQ(sink.Names(), (std::vector<std::string>{"level_state"}));
}

TEST_F(GameEventsAnalyticsManagerTest, KeysAndValuesAreNormalised) {
    engine::ParamMap in;
    // Keys become lower case. Text values do too, with spaces turned into underscores, so "Scene
    // ONE" gives scene_one; currency is the exception and becomes upper case. Numbers and booleans
    // stay as they are.
    in.Set("Fps_Group", "90 - 100 fps");
    in.Set("currency", "usd");
    in.Set("Level_Name", "Scene ONE");
    in.Set("FPS", 61);
    in.Set("Native", true);
    in.Set("Ratio", 2.17);
    EventData ev(GameEventsNames::session, in);
    EXPECT_EQ(ev.Parameters.ToJson(),
              R"({"fps_group":"90_-_100_fps","currency":"USD","level_name":"scene_one","fps":61,"native":true,"ratio":2.17})");
    engine::ParamMap added;
    // Additional parameters are only lowered: the space in "Group A:B" is kept, where a normal
    // parameter would get an underscore.
    added.Set("AB_Group_Main", "Group A:B");
    ev.AddAdditionalParams(added);
    EXPECT_EQ(ev.AdditionalParams.ToJson(), R"({"ab_group_main":"group a:b"})");
    EXPECT_EQ(ev.GetJson(),
              R"({"EventName":"session","Params":{"fps_group":"90_-_100_fps","currency":"USD","level_name":"scene_one","fps":61,"native":true,"ratio":2.17},"AdditionalParams":{"ab_group_main":"group a:b"}})");
    EXPECT_EQ(EventData(GameEventsNames::rate_us, {}).GetJson(), R"({"EventName":"rate_us","Params":,"AdditionalParams":})");
}

TEST_F(GameEventsAnalyticsManagerTest, TheCohortTextBecomesAnAdditionalParameterOnlyWhenSet) {
    auto* manager = MakeManager({&sink});
    Start(manager);
    M::SendEvent__settings(M::SettingsTypes::sounds, M::SettingsStatus::on);
    // The text is looked up for each event, so setting it between two calls affects only the
    // second.
    mCohort = "ParamsOnStart_group:A/RatePopupShowLevel_group:B";
    M::SendEvent__settings(M::SettingsTypes::sounds, M::SettingsStatus::off);
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_TRUE(sink.events[0].additional.Empty());
    EXPECT_EQ(sink.events[1].additional.ToJson(),
              R"({"ab_group_main":"paramsonstart_group:a/ratepopupshowlevel_group:b"})");
}

TEST_F(GameEventsAnalyticsManagerTest, AvailabilityChecksAreThrottledPerPlacementExceptSuccess) {
    auto* manager = MakeManager({&sink});
    Start(manager);
    auto notAvailable = [](PlacementId p) {
        M::SendEvent__video_ads_available(AdTypes::Rewarded, p, M::VideoAdsAvailableResultTypes::not_available, "", "",
                                          true);
    };
    // The Hint checks come at 0, 5, 10.9 and 11.1 s, and only the first and last are sent. A
    // refused check does not restart the wait: if the one at 10.9 s did, the one at 11.1 s would
    // be refused as well.
    notAvailable(PlacementId::Hint);
    engine::Clock::AdvanceSeconds(5);
    notAvailable(PlacementId::Hint);
    engine::Clock::AdvanceSeconds(5.9);
    notAvailable(PlacementId::Hint);
    notAvailable(PlacementId::Add_Time);  // another placement has its own throttle
    EXPECT_EQ(sink.events.size(), 2u);
    engine::Clock::AdvanceSeconds(0.2);  // 11.1 s after the first
    notAvailable(PlacementId::Hint);
    EXPECT_EQ(sink.events.size(), 3u);
    // Three successes at the same instant all pass, taking the count from 3 to 6.
    for (int i = 0; i < 3; ++i)
        M::SendEvent__video_ads_available(AdTypes::Rewarded, PlacementId::Hint,
                                          M::VideoAdsAvailableResultTypes::success, "", "", true);
    EXPECT_EQ(sink.events.size(), 6u);
}

TEST_F(GameEventsAnalyticsManagerTest, CataloguePartsAreBuiltInOrder) {
    auto* manager = MakeManager({&sink});
    Start(manager);
    // The lambdas capture nothing, which lets them convert to plain function pointers. The
    // parameters are compared as text, so the order of the keys matters as much as their values.
    struct Case {
        const char* name;
        void (*send)();
        const char* params;
    };
    // Some values are composed from the arguments. A rating after level 6 gives level_6_finished;
    // tutorial step 2 of Level1 gives 02_level1, with the number padded to two digits. In the
    // session cases the upper edge of a group belongs to it: 20 fps falls in 10 - 20 and 21 in 20
    // - 30.
    const Case cases[] = {
        {"available with network and creative",
         [] {
             M::SendEvent__video_ads_available(AdTypes::Interstitial, PlacementId::game_next_level,
                                               M::VideoAdsAvailableResultTypes::min_interval_interstitital, "AppLovin",
                                               "Cr 7", false);
         },
         R"({"ad_type":"interstitial","placement":"game_next_level","result":"min_interval_interstitital","connection":false,"networkname":"applovin","creative_id":"cr_7"})"},
        {"started without network",
         [] {
             M::SendEvent__video_ads_started(AdTypes::Banner, PlacementId::banner, M::VideoAdsStartedResult::start, "",
                                             "", true);
         },
         R"({"ad_type":"banner","placement":"banner","result":"start","connection":true})"},
        {"watch ClickAndWatch is clicked",
         [] {
             // ClickAndWatch is reported as clicked. The network name is added at the end because
             // it was given, while the creative id is left out.
             M::SendEvent__video_ads_watch(AdTypes::Rewarded, PlacementId::Hint, 12, "Scene_12", 30, 2,
                                           AdShowResTypes::ClickAndWatch, "Net", "", true);
         },
         R"({"ad_type":"rewarded","placement":"hint","level_number":12,"level_name":"scene_12","level_count":30,"result":"clicked","connection":true,"level_loop":2,"networkname":"net"})"},
        {"watch loop -1 left out",
         [] {
             // A level loop of -1 leaves the key out altogether. NotReady becomes notready, as
             // lowering adds no underscore between words.
             M::SendEvent__video_ads_watch(AdTypes::Rewarded, PlacementId::Hint, 1, "s", 1, -1,
                                           AdShowResTypes::NotReady, "", "", false);
         },
         R"({"ad_type":"rewarded","placement":"hint","level_number":1,"level_name":"s","level_count":1,"result":"notready","connection":false})"},
        {"level_start", [] { M::SendEvent__level_start(3, 5, 1, "Lvl_3"); },
         R"({"level_number":3,"level_count":5,"level_name":"lvl_3","level_loop":1})"},
        {"level_start loop -1", [] { M::SendEvent__level_start(3, 5, -1, "Lvl_3"); },
         R"({"level_number":3,"level_count":5,"level_name":"lvl_3"})"},
        {"level_finish",
         [] {
             // The keys do not follow the order of the arguments: top_wrong_count comes ahead of
             // level_loop, and top_wrong_circle_id is last.
             M::SendEvent__level_finish(7, M::LevelFinishResultTypes::win, 42, 1, "Lvl_7", 9, 1,
                                        M::LevelFinishReasonTypes::win, 3, 4);
         },
         R"({"level_number":7,"result":"win","time":42,"hints_find":1,"level_name":"lvl_7","level_count":9,"reason":"win","top_wrong_count":4,"level_loop":1,"top_wrong_circle_id":3})"},
        {"level_finish loop -1",
         [] {
             M::SendEvent__level_finish(7, M::LevelFinishResultTypes::lose, 42, 1, "Lvl_7", 9, -1,
                                        M::LevelFinishReasonTypes::time_up, 3, 4);
         },
         R"({"level_number":7,"result":"lose","time":42,"hints_find":1,"level_name":"lvl_7","level_count":9,"reason":"time_up","top_wrong_count":4,"top_wrong_circle_id":3})"},
        {"check_internet_popup", [] { M::SendEvent__check_internet_popup(11, false); },
         R"({"level_number":11,"connection":false})"},
        {"rate_us", [] { M::SendEvent__rate_us(6, 5, true); },
         R"({"show_reason":"level_6_finished","rate_result":5,"native":true})"},
        {"tutorial", [] { M::SendEvent__tutorial(M::TutorialStepTypes::Level1, 2, 1); },
         R"({"step_name":"02_level1","level":1})"},
        {"tutorial_level", [] { M::SendEvent_tutorial_level(1, M::TutorialLevelStepTypes::bonus_section); },
         R"({"step_name":"01_bonus_section"})"},
        {"popup_show", [] { M::SendEvent__popup_show(M::PopupShowTypes::ATT, M::PopupShowStatus::accept); },
         R"({"type":"att","status":"accept"})"},
        {"settings", [] { M::SendEvent__settings(M::SettingsTypes::vibro, M::SettingsStatus::on); },
         R"({"type":"vibro","status":"on"})"},
        {"session 20", [] { M::SendEvent__session(20, 3); }, R"({"fps_group":"10_-_20_fps","fps":20,"levels_completed":3})"},
        {"session 21", [] { M::SendEvent__session(21, 0); }, R"({"fps_group":"20_-_30_fps","fps":21,"levels_completed":0})"},
        {"session 0", [] { M::SendEvent__session(0, 0); }, R"({"fps_group":"0_-_10_fps","fps":0,"levels_completed":0})"},
        {"ab_group_main", [] { M::SendEvent__ab_group_main(M::ABGroupActionTypes::Remove, "RatePopupShowLevel_group:B"); },
         R"({"action":"remove","ab_group_main_name":"ratepopupshowlevel_group:b"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before each case, so that the single event expected below belongs to this case.
        // A wrong count ends the whole test, since reading the first event would then not be
        // valid.
        sink.events.clear();
        c.send();
        ASSERT_EQ(sink.events.size(), 1u);
        EXPECT_EQ(sink.events[0].parameters.ToJson(), c.params);
    }
}

TEST_F(GameEventsAnalyticsManagerTest, FrameRateGroupsAndDeviceLanguage) {
    // Values below zero fall into the lowest group and values above 100 into the highest. The
    // pairs 10 and 11, 30 and 31, 60 and 61, 90 and 91 sit on either side of a border.
    const std::pair<int, const char*> groups[] = {{-5, "0 - 10 fps"},   {10, "0 - 10 fps"},  {11, "10 - 20 fps"},
                                                  {30, "20 - 30 fps"},  {31, "30 - 40 fps"}, {60, "50 - 60 fps"},
                                                  {61, "60 - 70 fps"},  {90, "80 - 90 fps"}, {91, "90 - 100 fps"},
                                                  {240, "90 - 100 fps"}};
    for (const auto& [fps, label] : groups) EXPECT_EQ(M::FpsGroupLabel(fps), label) << fps;
    // The script comes third in the call but second in the text, between language and region; it
    // and the region are left out with their underscore when not given.
    EXPECT_EQ(M::DeviceLangText("zh", "CN", "Hans"), "zh_Hans_CN");
    EXPECT_EQ(M::DeviceLangText("zh", "CN", ""), "zh_CN");
    EXPECT_EQ(M::DeviceLangText("en", "", ""), "en");
    EXPECT_EQ(M::AdTypeToString(static_cast<AdTypes>(7)), "");
}

TEST_F(GameEventsAnalyticsManagerTest, ACorruptStoredLateEventIsDroppedAndStartUpCompletes) {
    auto* manager = MakeManager({&sink});
    LateFinish();
    // The text breaks off inside the inner string, so neither layer of JSON can be read. The sound
    // level_finish event stored beside it must still arrive.
    engine::PlayerPrefs::SetString("save_data_events_late_event_2", "{\"EventName\":2,\"Parameters\":\"{not json");
    auto task = Start(manager);
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_EQ(sink.Names(), (std::vector<std::string>{"level_finish"}));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("save_data_events_late_event_2"));
    EXPECT_EQ(CountLog(engine::LogType::Error, "dropped the stored video_ads_watch late event"), 1);
}

TEST_F(GameEventsAnalyticsManagerTest, StoredLateEventsThatCannotBeReadAreDropped) {
    // The entries fail at different depths: the outer value is no object, the event number does
    // not fit the key or is no number, the inner parameters are a list, hold a null, or cannot be
    // parsed.
    const char* bad[] = {"", "[]", "{\"EventName\":15}", "{\"EventName\":\"x\"}",
                         "{\"EventName\":2,\"Parameters\":\"[1,2]\"}",
                         "{\"EventName\":2,\"Parameters\":\"{\\\"a\\\":null}\"}",
                         "{\"EventName\":2,\"AdditionalParams\":\"{oops\"}"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        engine::PlayerPrefs::SetString("save_data_events_late_event_2", text);
        // Called without a manager, which shows that reading alone both rejects the entry and
        // deletes it.
        EXPECT_TRUE(EventData::GetSavedLateEvents().empty());
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("save_data_events_late_event_2"));
    }
}

TEST_F(GameEventsAnalyticsManagerTest, AFailingSinkStopsNeitherTheOthersNorTheCaller) {
    quarrow::test::ThrowingSink broken;
    // The failing sink stands first, so an exception that escaped would keep the event from the
    // second one.
    auto* manager = MakeManager({&broken, &sink});
    Start(manager);
    M::SendEvent__settings(M::SettingsTypes::music, M::SettingsStatus::on);
    M::SendEvent__settings(M::SettingsTypes::music, M::SettingsStatus::off);
    // The sink is tried again for the second event; one failure does not shut it out.
    EXPECT_EQ(broken.calls, 2);
    EXPECT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(CountLog(engine::LogType::Error, "a sink failed on settings: sink is down"), 2);
}

TEST_F(GameEventsAnalyticsManagerTest, WithoutAManagerEventsAreDiscarded) {
    M::SendEvent__settings(M::SettingsTypes::music, M::SettingsStatus::on);
    LateFinish();
    // A late event is discarded too, and not stored, so the manager made afterwards finds nothing
    // to deliver.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("save_data_events_late_event_15"));
    auto* manager = MakeManager({&sink});
    Start(manager);
    EXPECT_TRUE(sink.events.empty());
}

// The game state knows nothing of the pipeline: its cohort draws reach it through the state's event.
// Every entry given up is reported, then every entry drawn, each once even while a second manager
// lives, and a draw with no manager left reaches nobody.
TEST_F(GameEventsAnalyticsManagerTest, CohortDrawsArriveAsAbGroupMainOnceFromTheManagerInUse) {
    using brenlow::game::GlobalGameData;
    // This state is static and shared by the tests of the process, so it is reset before the draw
    // and again at the end.
    GlobalGameData::ResetState();
    // The player was drawn into the rate-popup test as B, next to the daily-hint group.
    engine::PlayerPrefs::SetString("brenlow_vellit2_cohortmain_availablegroups", "3;15");
    engine::PlayerPrefs::SetInt("brenlow_quarrow_cohortmain_selectedgroup", 3);
    engine::PlayerPrefs::SetInt("brenlow_quarrow_cohortmain_type", 0);
    quarrow::test::RecordingSink earlierSink;
    auto* earlier = MakeManager({&earlierSink});
    auto* inUse = MakeManager({&sink});  // the last to wake is the one in use
    ASSERT_EQ(M::Instance(), inUse);
    Start(earlier);
    Start(inUse);

    GlobalGameData::initCohort(true);
    const std::size_t drawn = GlobalGameData::AvailableCohortGroups().size();
    ASSERT_GE(drawn, 1u);  // the shipped configuration opens groups to every player
    // Two reports for the stored groups 3 and 15 that are given up, and one for each group drawn.
    ASSERT_EQ(sink.events.size(), 2 + drawn);
    EXPECT_TRUE(earlierSink.events.empty());
    std::vector<std::string> reported;
    for (const auto& e : sink.events) {
        EXPECT_EQ(e.name, GameEventsNames::ab_group_main);
        // A missing parameter turns into a question mark, so it shows up as a failed comparison
        // below.
        reported.push_back(e.parameters.GetString("action").value_or("?") + " " + e.parameters.GetString("ab_group_main_name").value_or("?"));
    }
    EXPECT_EQ(reported[0], "remove ratepopupshowlevel_group:b");
    EXPECT_EQ(reported[1], "remove freehinteveryday_group:a");
    for (std::size_t i = 0; i < drawn; ++i) {
        const auto& [group, cohort] = GlobalGameData::AvailableCohortGroups()[i];
        std::string name = brenlow::game::GameConfig::GroupName(group) + ":" + GlobalGameData::CohortName(cohort);
        // Parameter values reach the sink in lower case, so the expected name is lowered as well.
        // The lambda takes unsigned char because tolower is undefined for negative values.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(reported[2 + i], "add " + name);
    }

    engine::DestroyImmediate(inUse->GetGameObject());
    engine::DestroyImmediate(earlier->GetGameObject());
    // Holds only if both managers unsubscribed on destruction, including the earlier one that was
    // not in use.
    EXPECT_TRUE(GlobalGameData::OnCohortGroupChangedEvent.Empty());
    GlobalGameData::initCohort(true);  // nobody listens: nothing is reported, nothing breaks
    EXPECT_EQ(sink.events.size(), 2 + drawn);
    EXPECT_TRUE(earlierSink.events.empty());
    GlobalGameData::ResetState();
}

}  // namespace
