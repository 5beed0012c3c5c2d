/*
 * Tests the manager that passes game events to the AppMetrica SDK and the life-cycle module that
 * activates the SDK, follows pauses and forwards exceptions and crash reports. The fixture puts a
 * recording SDK into the module's static slot, builds the manager with the module on a child
 * object and brings both up through `InitService`. Events then go in through the manager or the
 * whole pipeline, and the tests read the recorded calls in order. The SDK slot is process-wide
 * state, so it is reset around each test, and the crash-report tests reset it between rounds too.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AnalyticsTestSupport.h"
#include "analytics/gameevents/YandexAppMetrciaManager.h"
#include "analytics/gameevents/YandexAppMetricaLifeCycleModule.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "game/state/BuildSettings.h"
#include "game/state/GlobalGameData.h"
#include "sdk/appmetrica/DesktopAppMetrica.h"
#include "sdk/appmetrica/RecordingAppMetrica.h"

using namespace brenlow::analytics::gameevents;
using M = GameEventsAnalyticsManager;

namespace {

class YandexAppMetrciaManagerTest : public quarrow::test::AnalyticsFixture {
protected:
    // The reset comes before `SetInstance`; the other way round it could undo the recorder just
    // set.
    void SetUp() override {
        AnalyticsFixture::SetUp();
        YandexAppMetricaLifeCycleModule::ResetForTests();
        metrica = std::make_shared<sdk::RecordingAppMetrica>();
        YandexAppMetricaLifeCycleModule::SetInstance(metrica);
    }
    // The base fixture goes first, so its teardown still finds the recorder in place; the static
    // state is reset after that.
    void TearDown() override {
        AnalyticsFixture::TearDown();
        YandexAppMetricaLifeCycleModule::ResetForTests();
    }

    /// The manager with its module on a child object, built as a scene is: all objects first.
    YandexAppMetrciaManager* MakeSink(const std::string& apiKey = "k-1", bool exceptions = true) {
        // The key and the exception switch are set between `BeginBatch` and `EndBatch`, so the
        // module is fully configured by the time the batch ends. Setting them after the batch
        // could be too late for whatever runs at its end.
        engine::World::BeginBatch();
        auto* go = engine::GameObject::Create("YandexAppMetrciaManager");
        auto* child = engine::GameObject::Create("LifeCycle", go->GetTransform());
        auto* module = child->AddComponent<YandexAppMetricaLifeCycleModule>();
        module->ApiKey = apiKey;
        module->ExceptionsReporting = exceptions;
        auto* sink = go->AddComponent<YandexAppMetrciaManager>();
        engine::World::EndBatch();
        return sink;
    }
    /// Brings the sink up as the ordered start does.
    YandexAppMetrciaManager* StartSink(const std::string& apiKey = "k-1", bool exceptions = true) {
        auto* sink = MakeSink(apiKey, exceptions);
        sink->InitService(engine::CancellationToken::None);
        engine::FrameLoop::RunFrames(2);
        // Drops the activation and session calls of the start, so a test compares only the calls
        // it causes itself.
        metrica->Clear();
        return sink;
    }

    std::shared_ptr<sdk::RecordingAppMetrica> metrica;
};

TEST_F(YandexAppMetrciaManagerTest, TheModuleWaitsForItsTurnThenActivatesTheSdk) {
    auto* sink = MakeSink("k-1");
    ASSERT_NE(sink->LifeCycleModule(), nullptr);
    // The manager's set-up leaves the child object inactive, which holds the module back: nothing
    // reaches the SDK until `InitService`.
    EXPECT_FALSE(sink->LifeCycleModule()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(metrica->Calls().empty());

    auto task = sink->InitService(engine::CancellationToken::None);
    // Activation and the first resume come within `InitService`. The second resume and the end of
    // the task need frames.
    EXPECT_EQ(metrica->Kinds(), (std::vector<std::string>{"activate", "resume_session"}));
    EXPECT_FALSE(task.IsCompleted());
    engine::FrameLoop::RunFrames(2);
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_EQ(metrica->Kinds(), (std::vector<std::string>{"activate", "resume_session", "resume_session"}));

    const sdk::AppMetricaConfig& config = metrica->Calls()[0].Config;
    EXPECT_EQ(config.ApiKey, "k-1");
    EXPECT_EQ(config.SessionTimeoutSec, 10u);
    EXPECT_FALSE(config.Logs);
    EXPECT_FALSE(config.LocationTracking);
    EXPECT_TRUE(config.StatisticsSending);
    // Computed from the current session and not written as a constant, so the check holds for an
    // install session and for a later one.
    EXPECT_EQ(config.HandleFirstActivationAsUpdate, !brenlow::game::GlobalGameData::IsInstallSession());
    EXPECT_TRUE(YandexAppMetricaLifeCycleModule::IsInitialized());
}

TEST_F(YandexAppMetrciaManagerTest, SetupLogsTheFlagAndNeverTheKey) {
    auto* sink = MakeSink("very-secret-key");
    // Calls the set-up directly with false. The flag is logged as given and reaches the SDK
    // inverted: not an install session means that the first activation counts as an update.
    sink->LifeCycleModule()->SetupMetrica(false);
    EXPECT_EQ(CountLog(engine::LogType::Info, "[YandexAppMetricaManager::SetupMetrica] isInstallSession:False"), 1);
    EXPECT_TRUE(metrica->Calls().back().Config.HandleFirstActivationAsUpdate);
    for (const auto& [line, type] : mLog) EXPECT_EQ(line.find("very-secret-key"), std::string::npos) << line;
}

TEST_F(YandexAppMetrciaManagerTest, WithoutAKeyOnTheSceneTheBuildSettingsKeyIsUsed) {
    // The build settings are process-wide, so the old ones are kept here and put back once the
    // activation has been checked.
    const brenlow::game::BuildSettings saved = brenlow::game::BuildSettings::Current();
    brenlow::game::BuildSettings settings = saved;
    settings.ApiKey = "key-from-settings";
    brenlow::game::BuildSettings::Set(settings);
    // An empty key on the module is what makes it turn to the build settings.
    MakeSink("")->InitService(engine::CancellationToken::None);
    ASSERT_FALSE(metrica->CallsOf("activate").empty());
    EXPECT_EQ(metrica->CallsOf("activate")[0].Config.ApiKey, "key-from-settings");
    brenlow::game::BuildSettings::Set(saved);
    engine::FrameLoop::RunFrames(1);
}

TEST_F(YandexAppMetrciaManagerTest, ASecondModuleDestroysItself) {
    StartSink();
    auto* go = engine::GameObject::Create("AnotherModule");
    go->AddComponent<YandexAppMetricaLifeCycleModule>();
    const engine::ObjectId id = go->Id();
    engine::FrameLoop::RunFrames(1);
    EXPECT_FALSE(engine::Object::IsAlive(id));
    // `StartSink` has cleared the recorder, so an empty list shows that the extra module made no
    // SDK call before it went.
    EXPECT_TRUE(metrica->Calls().empty());
}

// A notice that repeats the current state is dropped, so true, true, false, false comes out as one
// pause and one resume.
TEST_F(YandexAppMetrciaManagerTest, EachPauseChangeReachesTheSdkOnce) {
    StartSink();
    engine::World::SendApplicationPause(true);
    engine::World::SendApplicationPause(true);
    engine::World::SendApplicationPause(false);
    engine::World::SendApplicationPause(false);
    EXPECT_EQ(metrica->Kinds(), (std::vector<std::string>{"pause_session", "resume_session"}));
}

TEST_F(YandexAppMetrciaManagerTest, TheEventsOwnParameterWinsAndTheFlushListIsSentAtOnce) {
    auto* sink = StartSink();
    engine::ParamMap own;
    own.Set("level_number", 3);
    own.Set("ab_group_main", "own");
    engine::ParamMap added;
    added.Set("ab_group_main", "paramsonstart_group:b");
    added.Set("extra", 1);
    // Both maps hold "ab_group_main" and the event's "own" wins. The event's keys keep their
    // order, and "extra", found only in the added map, goes to the end.
    EXPECT_EQ(YandexAppMetrciaManager::Merge(own, added).ToJson(), R"({"level_number":3,"ab_group_main":"own","extra":1})");

    // The flag says whether the event is flushed. A flushed event makes two SDK calls, the report
    // and then the sending of the buffer; the others make only the report.
    const std::pair<GameEventsNames, bool> table[] = {
        {GameEventsNames::video_ads_watch, true},     {GameEventsNames::level_start, true},
        {GameEventsNames::level_finish, true},        {GameEventsNames::tutorial, true},
        {GameEventsNames::tutorial_level, true},      {GameEventsNames::popup_show, true},
        {GameEventsNames::ab_group_main, true},       {GameEventsNames::settings, false},
        {GameEventsNames::session, false},            {GameEventsNames::video_ads_available, false},
        {GameEventsNames::video_ads_started, false},  {GameEventsNames::rate_us, false},
        {GameEventsNames::check_internet_popup, false}, {GameEventsNames::level_state, false},
    };
    for (const auto& [name, flushed] : table) {
        SCOPED_TRACE(std::string(GameEventsNamesName(name)));
        metrica->Clear();
        sink->SendEvent(name, own, added);
        ASSERT_FALSE(metrica->Calls().empty());
        EXPECT_EQ(metrica->Calls()[0].Kind, "report_event");
        EXPECT_EQ(metrica->Calls()[0].Name, GameEventsNamesName(name));
        EXPECT_EQ(metrica->Calls()[0].Params.ToJson(), R"({"level_number":3,"ab_group_main":"own","extra":1})");
        EXPECT_EQ(metrica->Calls().size(), flushed ? 2u : 1u);
    }
    metrica->Clear();
    // This event is held back altogether, so not even a report is recorded.
    sink->SendEvent(GameEventsNames::user_props_debug, own, added);
    EXPECT_TRUE(metrica->Calls().empty());
}

TEST_F(YandexAppMetrciaManagerTest, ThroughThePipelineWithCohortsAndBothLogLines) {
    auto* sink = StartSink();
    auto* manager = MakeManager({sink});
    Start(manager);
    mCohort = "RatePopupShowLevel_group:B";
    M::SendEvent__ab_group_main(M::ABGroupActionTypes::Add, "RatePopupShowLevel_group:B");
    M::SendEvent__settings(M::SettingsTypes::sounds, M::SettingsStatus::on);
    // The group event is on the flush list, so its report is followed by a buffer send; the
    // settings event adds one report and no flush.
    EXPECT_EQ(metrica->Kinds(), (std::vector<std::string>{"report_event", "send_events_buffer", "report_event"}));
    // The value arrives in lower case: "RatePopupShowLevel_group:B" has become
    // "ratepopupshowlevel_group:b", in the event's own parameter and in the cohort added to it.
    EXPECT_EQ(metrica->Calls()[0].Params.ToJson(),
              R"({"action":"add","ab_group_main_name":"ratepopupshowlevel_group:b","ab_group_main":"ratepopupshowlevel_group:b"})");
    EXPECT_EQ(metrica->Calls()[2].Params.ToJson(), R"({"type":"sounds","status":"on","ab_group_main":"ratepopupshowlevel_group:b"})");
    EXPECT_EQ(CountLog(engine::LogType::Info, "[yandex] ab_group_main event; paramval: ratepopupshowlevel_group:b"), 1);
    // Two lines, because the cohort is added to both events. The line above counts one, as it is
    // written for the group event alone.
    EXPECT_EQ(CountLog(engine::LogType::Info, "[yandex] params contain ab_group_main param; paramval: ratepopupshowlevel_group:b"), 2);
}

TEST_F(YandexAppMetrciaManagerTest, TheCohortLogLinesShowAValueOfAnyTypeAsItsJsonOrItsText) {
    auto* sink = StartSink();
    struct Case {
        engine::ParamMap::Value value;
        const char* shown;
    };
    const Case cases[] = {
        {std::string("group:b"), "group:b"},
        {std::string("say \"b\""), "say \"b\""},  // a text as it is, not quoted
        {std::int64_t{-12}, "-12"},
        {true, "true"},
        {0.25, "0.25"},
        {std::string(), ""},
    };
    for (const Case& c : cases) {
        // Cleared in each round, so the count of 1 belongs to the current value and not to an
        // earlier one.
        mLog.clear();
        engine::ParamMap params;
        params.SetValue("ab_group_main_name", c.value);
        params.SetValue("ab_group_main", c.value);
        sink->SendEvent(GameEventsNames::ab_group_main, params, {});
        EXPECT_EQ(CountLog(engine::LogType::Info, std::string("[yandex] ab_group_main event; paramval: ") + c.shown), 1) << c.shown;
        // Compares whole lines, which pins down what follows the label: for the empty text the
        // line has to end right after the space.
        bool exact = false;
        for (const auto& [line, type] : mLog)
            exact = exact || line == std::string("[yandex] params contain ab_group_main param; paramval: ") + c.shown;
        EXPECT_TRUE(exact) << c.shown;
    }
}

TEST_F(YandexAppMetrciaManagerTest, ExceptionsAndCrashReportsAreForwardedOnlyWhenSwitchedOn) {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("quarrow_metrica_crash_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        // Each round starts afresh: new static state, a new recorder with no calls, and a cleared
        // world. A module left from the round before would make the new one destroy itself as a
        // second module.
        YandexAppMetricaLifeCycleModule::ResetForTests();
        metrica = std::make_shared<sdk::RecordingAppMetrica>();
        YandexAppMetricaLifeCycleModule::SetInstance(metrica);
        engine::World::Clear();
        const std::string reports = engine::Application::CrashReportsPath();
        engine::Files::CreateDirectories(reports);
        std::ofstream(reports + "/crash_638000000000000000_42.txt") << "signal 11\nbacktrace";
        ASSERT_EQ(engine::Application::CrashReports().size(), 1u);

        MakeSink("k", on)->InitService(engine::CancellationToken::None);
        engine::Log::Exception("NullReference in Foo", "at Foo()\nat Bar()");
        engine::Log::Error("an error is not an exception");
        const auto errors = metrica->CallsOf("report_error");
        if (on) {
            // The saved crash comes first because it is sent during the start, and the live
            // exception follows. The plain error makes no third entry.
            ASSERT_EQ(errors.size(), 2u);
            EXPECT_EQ(errors[0].Name, "Crash");
            // `rfind` with position 0 can match only at the very start, so this asks whether the
            // text begins with "Time: ".
            EXPECT_EQ(errors[0].Text.rfind("Time: ", 0), 0u);
            EXPECT_NE(errors[0].Text.find("\nText: "), std::string::npos);
            EXPECT_NE(errors[0].Text.find("signal 11"), std::string::npos);
            EXPECT_EQ(errors[1].Name, "NullReference in Foo");
            EXPECT_EQ(errors[1].Text, "at Foo()\nat Bar()");
            EXPECT_TRUE(engine::Application::CrashReports().empty());
        } else {
            EXPECT_TRUE(errors.empty());
            // Switched off, the module leaves the report on disk, so the test removes it by hand.
            EXPECT_EQ(engine::Application::CrashReports().size(), 1u);
            engine::Application::RemoveAllCrashReports();
        }
    }
    engine::World::Clear();
    engine::Application::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
}

TEST_F(YandexAppMetrciaManagerTest, ACrashReportFileGoesOnlyOnceItsReportIsDurable) {
    const auto dir = std::filesystem::temp_directory_path() / "quarrow_metrica_crash_durable";
    std::filesystem::remove_all(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    const std::string reports = engine::Application::CrashReportsPath();
    for (bool durable : {false, true}) {
        SCOPED_TRACE(durable ? "durable" : "in memory only");
        YandexAppMetricaLifeCycleModule::ResetForTests();
        metrica = std::make_shared<sdk::RecordingAppMetrica>();
        // Sets whether the recorder claims to have stored an error durably. The report is made in
        // both rounds, but the file may go only when this is true; otherwise a process that died
        // now would lose the crash.
        metrica->ErrorsDurable = durable;
        YandexAppMetricaLifeCycleModule::SetInstance(metrica);
        engine::World::Clear();
        engine::Files::CreateDirectories(reports);
        std::ofstream(reports + "/crash_638000000000000000_42.txt") << "signal 11\nbacktrace";

        MakeSink("k", true)->InitService(engine::CancellationToken::None);
        EXPECT_EQ(metrica->CallsOf("report_error").size(), 1u);
        EXPECT_EQ(engine::Application::CrashReports().size(), durable ? 0u : 1u);
    }
    // With the desktop SDK the report is in its queue before the file goes, and the next start sends it.
    engine::World::Clear();
    YandexAppMetricaLifeCycleModule::ResetForTests();
    std::ofstream(reports + "/crash_638000000000000001_43.txt") << "signal 6\nbacktrace";
    const std::string outbox = (dir / "outbox.jsonl").string();
    auto desktop = std::make_shared<sdk::DesktopAppMetrica>(outbox);
    YandexAppMetricaLifeCycleModule::SetInstance(desktop);
    MakeSink("k", true)->InitService(engine::CancellationToken::None);
    // The file may be gone here because the report already sits in the SDK's queue, so the crash
    // is held in one place or the other throughout.
    EXPECT_TRUE(engine::Application::CrashReports().empty());
    EXPECT_EQ(desktop->QueuedReports(), 1u);
    // The test's own reference has to go first. While it is held, the reset below would not
    // destroy the SDK, and the outbox read afterwards could lack the report.
    desktop.reset();
    engine::World::Clear();
    YandexAppMetricaLifeCycleModule::ResetForTests();  // the SDK goes and sends what it holds
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAll(outbox, text));
    EXPECT_NE(text.find("\"event\":\"Crash\""), std::string::npos);
    engine::Application::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
}

TEST_F(YandexAppMetrciaManagerTest, AnInactiveModuleStopsListeningToTheLog) {
    auto* sink = StartSink();
    // `StartSink` switches exception reporting on by default, so only the deactivation can keep
    // the next exception from being reported.
    sink->LifeCycleModule()->GetGameObject()->SetActive(false);
    engine::Log::Exception("after deactivation");
    EXPECT_TRUE(metrica->CallsOf("report_error").empty());
}

}  // namespace
