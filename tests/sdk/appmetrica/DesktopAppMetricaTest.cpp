#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/FrameLoop.h"
#include "engine/io/Files.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "sdk/appmetrica/DesktopAppMetrica.h"
#include "sdk/delivery/ReportQueue.h"
#include "support/ChildProcess.h"

using sdk::AppMetricaConfig;
using sdk::DesktopAppMetrica;
using sdk::OutboxRecord;

namespace {

// The observer, log listener, console flag and clock are set through static calls and outlive a
// test object, so each one changed in SetUp is put back in TearDown. Objects local to a test body
// are destroyed before TearDown runs, so records sent by their destructors still reach mSeen.
class DesktopAppMetricaTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        mListener = engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType) {
            mLog.push_back(m);
        });
        // Process id plus test name keeps tests that run side by side in different processes out
        // of each other's folder. The folder is only cleared here, not created: tests that put
        // their own files in it first call create_directories.
        mDir = std::filesystem::temp_directory_path() /
               ("quarrow_appmetrica_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(mDir);
        mOutbox = (mDir / "outbox.jsonl").string();
        DesktopAppMetrica::SetObserver([this](const OutboxRecord& r) { mSeen.push_back(r); });
        engine::Clock::UseSimulated(639000000000000000);
    }
    void TearDown() override {
        // The observer lambda holds a pointer to this fixture, so it has to go before the fixture
        // is destroyed; the log listener below is removed for the same reason.
        DesktopAppMetrica::SetObserver({});
        engine::Log::RemoveListener(mListener);
        engine::Log::SetConsoleEnabled(true);
        engine::Clock::UseSystem();
        std::filesystem::remove_all(mDir);
    }

    static AppMetricaConfig Config() {
        AppMetricaConfig c;
        c.ApiKey = "0c3a5d1e-secret-api-key";
        return c;
    }
    // Splits the outbox at each newline and leaves the newline out. For "a\nb\n" the start index
    // goes 0, 2, 4 and the loop ends at the text's size, giving two lines and no empty third one.
    std::vector<std::string> OutboxLines() const {
        std::string text;
        engine::Files::ReadAll(mOutbox, text);
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            const auto end = text.find('\n', start);
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    // Flattens the observed records into comparable text: a record without an event gives just its
    // call, such as "activate", and one with an event gives "report_event:settings". For errors
    // the message is what appears after the colon.
    std::vector<std::string> SeenCalls() const {
        std::vector<std::string> calls;
        for (const auto& r : mSeen) calls.push_back(r.Call + (r.Event.empty() ? "" : ":" + r.Event));
        return calls;
    }

    // Runs `body` in a child process that dies at its end without running a destructor or sending
    // anything more, as a killed game does (what `body` makes with new is never deleted).
    static void InADyingProcess(const std::function<void()>& body) {
        // A fatal assertion in a helper leaves just the helper, so after a failure here the
        // calling test still runs on and may report further mismatches. What the body does to the
        // fixture's vectors stays in the child, so mSeen in the parent holds the parent's records
        // alone.
        ASSERT_TRUE(quarrow::test::ChildProcess::RunDying(body));
    }
    // Gives the reports in the order they were observed, tagged with their "i" parameter, for
    // example "settings#0". A report without "i" gets -1, and records such as "activate" are left
    // out by IsReport.
    std::vector<std::string> SeenReports() const {
        std::vector<std::string> out;
        for (const auto& r : mSeen)
            if (r.IsReport()) out.push_back(r.Event + "#" + std::to_string(r.Params.GetInt("i").value_or(-1)));
        return out;
    }

    std::filesystem::path mDir;
    std::string mOutbox;
    std::vector<OutboxRecord> mSeen;
    std::vector<std::string> mLog;
    std::uint64_t mListener = 0;
};

TEST_F(DesktopAppMetricaTest, SevenReportsMakeABatchAndFewerWait) {
    DesktopAppMetrica metrica(mOutbox);
    metrica.Activate(Config());
    engine::ParamMap p;
    p.Set("type", "sounds");
    // Together with the activation seven records are waiting after this loop, yet nothing goes
    // out: the activation does not count towards the seven.
    for (int i = 0; i < 6; ++i) metrica.ReportEvent("settings", p);
    EXPECT_TRUE(mSeen.empty());
    EXPECT_FALSE(std::filesystem::exists(mOutbox)) << "nothing is written before a batch goes";
    metrica.ReportEvent("session", p);
    // Seven reports plus the activation record that leads the batch.
    ASSERT_EQ(mSeen.size(), 8u);
    EXPECT_EQ(mSeen.front().Call, "activate");
    EXPECT_EQ(mSeen.back().Event, "session");
    EXPECT_EQ(metrica.PendingCount(), 0u);
    // Counts batches, not records: the eight records above went out as one.
    EXPECT_EQ(metrica.SentBatches(), 1);

    const auto lines = OutboxLines();
    ASSERT_EQ(lines.size(), 8u);
    auto json = engine::JsonRecord::Parse(lines[1]);
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["call"], "report_event");
    EXPECT_EQ((*json)["event"], "settings");
    EXPECT_EQ((*json)["params"]["type"], "sounds");
    EXPECT_TRUE((*json)["time"].is_string());
    EXPECT_EQ((*json)["seq"], 1) << "a report carries its number in the durable queue";
    std::vector<std::string> members;
    for (auto it = json->begin(); it != json->end(); ++it) members.push_back(it.key());
    // The vector comparison fixes the order of the members as well as their names, so moving a
    // field in the written line fails here.
    EXPECT_EQ(members, (std::vector<std::string>{"time", "call", "event", "params", "seq"}));
    auto activate = engine::JsonRecord::Parse(lines[0]);
    ASSERT_TRUE(activate);
    EXPECT_FALSE(activate->contains("seq")) << "only reports are numbered";
}

TEST_F(DesktopAppMetricaTest, SendingTriggers) {
    struct Case {
        const char* name;
        // A plain function pointer, which only lambdas without captures convert to. That is why
        // the SDK object and the time are handed in as arguments, the time by reference so that a
        // case can move it forward.
        void (*act)(DesktopAppMetrica&, double& now);
        std::vector<std::string> seen;
    };
    const std::vector<Case> cases = {
        {"send buffer now",
         [](DesktopAppMetrica& m, double&) {
             m.ReportEvent("level_finish", {});
             m.SendEventsBuffer();
         },
         {"activate", "report_event:level_finish", "send_events_buffer"}},
        {"pause",
         [](DesktopAppMetrica& m, double&) {
             m.ReportEvent("settings", {});
             m.PauseSession();
         },
         {"activate", "report_event:settings", "pause_session"}},
        {"89 s is not yet 90 s",
         [](DesktopAppMetrica& m, double& now) {
             m.ReportEvent("settings", {});
             now += 89.0;
             m.Update();
         },
         {}},
        {"90 s after the oldest record",
         [](DesktopAppMetrica& m, double& now) {
             m.ReportEvent("settings", {});
             now += 90.0;
             m.Update();
         },
         {"activate", "report_event:settings"}},
        {"errors count towards the batch",
         [](DesktopAppMetrica& m, double&) {
             // Seven errors and no flush call: the batch goes by count alone, so no
             // "send_events_buffer" follows in the expected list.
             for (int i = 0; i < 7; ++i) m.ReportError("boom", "trace");
         },
         {"activate", "report_error:boom", "report_error:boom", "report_error:boom", "report_error:boom",
          "report_error:boom", "report_error:boom", "report_error:boom"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mSeen.clear();
        // Set anew in each round because the end of the previous round removed it.
        DesktopAppMetrica::SetObserver([this](const OutboxRecord& r) { mSeen.push_back(r); });
        // Declared before metrica and so destroyed after it, which keeps the reference inside the
        // time source valid for metrica's whole life.
        double now = 1000.0;
        // The cases share one outbox path and therefore one queue. What a case leaves waiting,
        // like the report at 89 s, is sent by the destructor at the end of its round, so the next
        // round does not start with it.
        DesktopAppMetrica metrica(mOutbox);
        metrica.SetTimeSource([&now] { return now; });
        metrica.Activate(Config());
        c.act(metrica, now);
        EXPECT_EQ(SeenCalls(), c.seen);
        metrica.SetTimeSource({});
        DesktopAppMetrica::SetObserver({});  // the destructor's final batch is not part of the case
    }
}

TEST_F(DesktopAppMetricaTest, NothingIsSentBeforeActivationAndAnEmptyKeyIsRefused) {
    DesktopAppMetrica metrica(mOutbox);
    metrica.ReportEvent("settings", {});
    // Before activation a flush request is kept as a record like the report before it. That is why
    // two "send_events_buffer" entries appear at the end, one from here and one from the call
    // after the valid activation.
    metrica.SendEventsBuffer();
    EXPECT_TRUE(mSeen.empty());
    AppMetricaConfig noKey;
    // A refused key leaves the object usable: it stays inactive, keeps what was waiting, and the
    // later call with a proper configuration succeeds.
    metrica.Activate(noKey);
    EXPECT_FALSE(metrica.IsActivated());
    EXPECT_TRUE(mSeen.empty());
    metrica.Activate(Config());
    metrica.SendEventsBuffer();
    EXPECT_EQ(SeenCalls(), (std::vector<std::string>{"activate", "report_event:settings", "send_events_buffer",
                                                     "send_events_buffer"}));
}

TEST_F(DesktopAppMetricaTest, TheApiKeyReachesNeitherTheOutboxNorTheLog) {
    {
        DesktopAppMetrica metrica(mOutbox);
        metrica.Activate(Config());
        metrica.SendEventsBuffer();
    }
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAll(mOutbox, text));
    // Shows that the activation was really written, so that the missing key below is not just the
    // result of an empty file.
    EXPECT_NE(text.find("\"activate\""), std::string::npos);
    EXPECT_EQ(text.find("secret-api-key"), std::string::npos);
    for (const auto& line : mLog) EXPECT_EQ(line.find("secret-api-key"), std::string::npos) << line;
}

TEST_F(DesktopAppMetricaTest, WaitingRecordsAreSentWhenTheSdkGoesAway) {
    {
        // The inner scope matters: the destructor sends what is waiting, and the checks have to
        // run after it.
        DesktopAppMetrica metrica(mOutbox);
        metrica.Activate(Config());
        metrica.ReportEvent("settings", {});
        EXPECT_TRUE(mSeen.empty());
    }
    EXPECT_EQ(SeenCalls(), (std::vector<std::string>{"activate", "report_event:settings"}));
    EXPECT_EQ(OutboxLines().size(), 2u);
}

TEST_F(DesktopAppMetricaTest, TheFrameLoopRunsTheBatchTimer) {
    DesktopAppMetrica metrica(mOutbox);
    metrica.Activate(Config());
    metrica.ReportEvent("settings", {});
    // Nobody calls Update here; the frames drive it. After 30 seconds the report is still too
    // young, and 61 more make 91, past the limit of 90.
    engine::FrameLoop::RunFrame(30.0);
    EXPECT_TRUE(mSeen.empty());
    engine::FrameLoop::RunFrame(61.0);
    EXPECT_EQ(SeenCalls(), (std::vector<std::string>{"activate", "report_event:settings"}));
}

TEST_F(DesktopAppMetricaTest, AnOverfullBufferDropsTheOldestRecords) {
    DesktopAppMetrica metrica(mOutbox);
    // Reports are numbered 0 to MaxPending + 4, five too many. Numbers 0 to 4 are dropped, so the
    // oldest one left carries 5.
    for (std::size_t i = 0; i < DesktopAppMetrica::MaxPending + 5; ++i) {
        engine::ParamMap p;
        p.Set("i", static_cast<std::int64_t>(i));
        metrica.ReportEvent("settings", p);
    }
    EXPECT_EQ(metrica.PendingCount(), DesktopAppMetrica::MaxPending);
    metrica.Activate(Config());  // the batch of 7 is long full: everything waiting goes now
    // The activation record comes on top of the full buffer without pushing a report out. It takes
    // index 0, so the oldest kept report is at index 1.
    ASSERT_EQ(mSeen.size(), DesktopAppMetrica::MaxPending + 1);
    EXPECT_EQ(mSeen[1].Params.GetInt("i"), 5);
}

TEST_F(DesktopAppMetricaTest, AFailingObserverDoesNotStopTheBatch) {
    int calls = 0;
    DesktopAppMetrica::SetObserver([&calls](const OutboxRecord&) {
        ++calls;
        // Throws on every record, so each of the three (activation, report, flush) must be guarded
        // on its own: one guard around the whole batch would stop the count at 1 and could cost
        // the outbox its later lines.
        throw std::runtime_error("observer down");
    });
    DesktopAppMetrica metrica(mOutbox);
    metrica.Activate(Config());
    metrica.ReportEvent("level_start", {});
    metrica.SendEventsBuffer();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(OutboxLines().size(), 3u);
}

TEST_F(DesktopAppMetricaTest, AnUnwritableOutboxStillFeedsTheObserver) {
    std::filesystem::create_directories(mDir);
    const std::string blocked = (mDir / "blocked").string();
    std::filesystem::create_directories(blocked);  // a folder where the file should be
    DesktopAppMetrica metrica(blocked);
    metrica.Activate(Config());
    metrica.SendEventsBuffer();
    // The activation and the flush request. The observer gets both although no line could be
    // written.
    EXPECT_EQ(mSeen.size(), 2u);
    bool reported = false;
    for (const auto& line : mLog) reported = reported || line.find("cannot open the outbox") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(DesktopAppMetricaTest, ReportsOfAProcessThatDiedAreSentOnceByTheNextStart) {
    InADyingProcess([this] {
        // Made with new and not deleted, because a destructor would send the waiting records and
        // there would be nothing left to recover.
        auto* metrica = new DesktopAppMetrica(mOutbox);
        metrica->Activate(Config());
        for (int i = 0; i < 3; ++i) {
            engine::ParamMap p;
            p.Set("i", i);
            metrica->ReportEvent(i == 2 ? "session" : "settings", p);
        }
        // Killed before a batch went out: nothing reached the service.
    });
    EXPECT_FALSE(std::filesystem::exists(mOutbox));
    {
        DesktopAppMetrica metrica(mOutbox);
        // The constructor alone brings the three reports back, before any activation. The dead
        // process's activation is not among them: the queue returns reports only.
        EXPECT_EQ(metrica.PendingCount(), 3u);
        metrica.Activate(Config());
        metrica.SendEventsBuffer();
    }
    EXPECT_EQ(SeenReports(), (std::vector<std::string>{"settings#0", "settings#1", "session#2"}));
    EXPECT_EQ(SeenCalls().front(), "activate") << "the next start sends them under its own activation";
    mSeen.clear();
    {
        DesktopAppMetrica metrica(mOutbox);
        EXPECT_EQ(metrica.PendingCount(), 0u) << "what was sent is never sent again";
        metrica.Activate(Config());
        metrica.SendEventsBuffer();
    }
    EXPECT_TRUE(SeenReports().empty());
    EXPECT_EQ(OutboxLines().size(), 7u);  // activate, 3 reports, flush; activate, flush
}

TEST_F(DesktopAppMetricaTest, AReportWrittenToTheOutboxBeforeTheProcessDiedIsNotSentAgain) {
    // A process died after its batch reached the outbox and before the queue forgot the batch, in the
    // middle of writing one more line.
    std::filesystem::create_directories(mDir);
    {
        sdk::ReportQueue queue("test");
        std::vector<sdk::ReportQueue::Report> left;
        ASSERT_TRUE(queue.Open(DesktopAppMetrica::QueuePathFor(mOutbox), 1000, 0, left));
        for (int i = 0; i < 3; ++i) {
            OutboxRecord r;
            r.Call = "report_event";
            r.Event = "settings";
            r.Params.Set("i", i);
            // Numbers start at 1 while "i" starts at 0, so number 3 belongs to the report with i =
            // 2. The outbox text below uses the same pairing through seq - 1.
            ASSERT_EQ(queue.Add(r.ToStoredJson()), i + 1);
        }
    }
    {
        OutboxRecord sent;
        sent.Call = "report_event";
        sent.Event = "settings";
        std::string text;
        for (int seq : {1, 2}) {
            sent.Params.Set("i", seq - 1);
            sent.Seq = seq;
            text += sent.ToJsonLine() + "\n";
        }
        // Cut off inside the name of the "seq" member and without a newline, so the line neither
        // parses nor shows a number. Report 3 must therefore count as not sent.
        text += R"({"time":"2026-01-01T00:00:00Z","call":"report_event","event":"settings","params":{"i":2},"se)";
        ASSERT_TRUE(engine::Files::WriteAtomic(mOutbox, text));
    }
    {
        DesktopAppMetrica metrica(mOutbox);
        // The queue holds 1, 2 and 3 and the outbox proves 1 and 2, which leaves one.
        EXPECT_EQ(metrica.PendingCount(), 1u);
        metrica.Activate(Config());
        metrica.SendEventsBuffer();
    }
    EXPECT_EQ(SeenReports(), (std::vector<std::string>{"settings#2"}));
    const auto lines = OutboxLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_FALSE(engine::JsonRecord::Parse(lines[2])) << "the torn line stays as it was";
    for (std::size_t i = 3; i < lines.size(); ++i) EXPECT_TRUE(engine::JsonRecord::Parse(lines[i])) << lines[i];
    // The recovered report keeps the number the queue gave it before the death, which is what lets
    // a later start match it against the outbox.
    EXPECT_EQ((*engine::JsonRecord::Parse(lines[4]))["seq"], 3);
}

TEST_F(DesktopAppMetricaTest, TheQueueKeepsTheNewestThousandReportsAcrossADeath) {
    InADyingProcess([this] {
        auto* metrica = new DesktopAppMetrica(mOutbox);  // never activated: everything waits
        for (std::size_t i = 0; i < DesktopAppMetrica::MaxPending + 5; ++i) {
            engine::ParamMap p;
            p.Set("i", static_cast<std::int64_t>(i));
            metrica->ReportEvent("settings", p);
        }
    });
    mLog.clear();
    DesktopAppMetrica metrica(mOutbox);
    EXPECT_EQ(metrica.PendingCount(), DesktopAppMetrica::MaxPending);
    // Checks the durable queue apart from the memory buffer: both must have dropped the same five
    // oldest reports, or a restart would bring back more than the buffer may hold.
    EXPECT_EQ(metrica.QueuedReports(), DesktopAppMetrica::MaxPending);
    metrica.Activate(Config());
    ASSERT_EQ(mSeen.size(), DesktopAppMetrica::MaxPending + 1);
    EXPECT_EQ(mSeen[1].Params.GetInt("i"), 5);
    EXPECT_EQ(mSeen.back().Params.GetInt("i"), static_cast<std::int64_t>(DesktopAppMetrica::MaxPending + 4));
    // Sending has to empty the durable queue too; anything left there would be loaded again by the
    // next start.
    EXPECT_EQ(metrica.QueuedReports(), 0u);
}

TEST_F(DesktopAppMetricaTest, AFullQueueWarnsOnce) {
    DesktopAppMetrica metrica(mOutbox);
    for (std::size_t i = 0; i < DesktopAppMetrica::MaxPending + 50; ++i) metrica.ReportEvent("settings", {});
    int warnings = 0;
    // Adds 1 for each log line with the word "oldest", so rewording that warning breaks this test.
    // Fifty reports overflow, yet one line is expected.
    for (const auto& line : mLog) warnings += line.find("oldest") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(metrica.QueuedReports(), DesktopAppMetrica::MaxPending);
}

TEST_F(DesktopAppMetricaTest, AReportErrorSaysWhetherTheReportIsDurable) {
    {
        DesktopAppMetrica metrica(mOutbox);
        EXPECT_TRUE(metrica.IsDurable());
        // The returned flag tells the caller whether the error will outlive the process. It is
        // true here even though the SDK was not activated.
        EXPECT_TRUE(metrica.ReportError("Crash", "Time: ...\nText: signal 11"));
    }
    // A queue that cannot be made (a file stands where its folder should be): reports live in memory only.
    ASSERT_TRUE(engine::Files::WriteAtomic((mDir / "file").string(), "x"));
    // The second argument replaces the queue path derived from the outbox. It also keeps this
    // object away from the error stored in the first block, which is why a single report is seen
    // at the end.
    DesktopAppMetrica metrica(mOutbox, (mDir / "file" / "appmetrica_queue.sqlite").string());
    EXPECT_FALSE(metrica.IsDurable());
    EXPECT_FALSE(metrica.ReportError("Crash", "text"));
    metrica.Activate(Config());
    metrica.SendEventsBuffer();
    EXPECT_EQ(SeenReports().size(), 1u) << "a report held in memory is still sent";
}

TEST_F(DesktopAppMetricaTest, AFifoOrALinkAsTheOutboxNeitherBlocksNorIsFollowed) {
    std::filesystem::create_directories(mDir);
    const std::string target = (mDir / "target.txt").string();
    ASSERT_TRUE(engine::Files::WriteAtomic(target, "untouched\n"));
    for (const char* kind : {"fifo", "link"}) {
        SCOPED_TRACE(kind);
        // Clears the FIFO of the first round before the link is made. Removing a symbolic link
        // takes away the link itself, not the file it points to.
        std::filesystem::remove(mOutbox);
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(mOutbox.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(target, mOutbox);
        }
        mSeen.clear();
        DesktopAppMetrica metrica(mOutbox);
        metrica.Activate(Config());
        metrica.ReportEvent("level_start", {});
        metrica.SendEventsBuffer();  // returns: a FIFO would block here for ever
        EXPECT_EQ(mSeen.size(), 3u) << "the observer still sees the batch";
    }
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAll(target, text));
    // Had the link been followed, the batch would have been added to this file.
    EXPECT_EQ(text, "untouched\n");
}

}  // namespace

#include "sdk/appmetrica/ParamJson.h"

namespace {

TEST(ParamJsonTest, WritesTheSameTextAsTheEngineAndReadsBackLosslessly) {
    engine::ParamMap m;
    m.Set("plain", "level_finish");
    m.Set("escapes", "quote \" backslash \\ tab \t newline \n bell \x07 del \x7f");
    m.Set("unicode", "Уровень 5 — ünïcødé 中文 🎉");
    // The literal is split before "c" and "d" because a hex escape takes in every hex digit that
    // follows; unsplit, those letters would become part of the escape.
    m.Set("broken utf8", std::string("a\xC3(b\xED\xA0\x80" "c\xF0\x9F\x98" "d\xFF"));
    m.Set("int", 42);
    m.Set("negative", -7);
    // One above 2 to the power of 53, which a double cannot hold exactly: a reader that went
    // through double would fail the round trip.
    m.Set("big", INT64_C(9007199254740993));
    m.Set("yes", true);
    m.Set("no", false);
    // Zero, plain fractions, exponents in both directions and the smallest and largest finite
    // doubles, stored under the keys d0 to d10.
    const double doubles[] = {0.0, 1.0, -2.5, 2.17, 0.1, 1e20, 1.5e-7, 123456789.0, 1e16, 5e-324, 1.7976931348623157e308};
    int i = 0;
    for (double d : doubles) m.Set("d" + std::to_string(i++), d);
    m.Set("nan", std::nan(""));
    EXPECT_EQ(sdk::ParamJson::ToJson(m), m.ToJson());

    // The two removed entries are compared as written text above but left out of the round trip:
    // JSON has no NaN, and a NaN would not equal itself anyway.
    engine::ParamMap clean = m;
    clean.Remove("nan");
    clean.Remove("broken utf8");
    auto back = engine::ParamMap::FromJson(sdk::ParamJson::ToJson(clean));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, clean);
    EXPECT_EQ(sdk::ParamJson::ToJson({}), "{}");
    const char* broken[] = {"\xE2\x82", "\xC0\xAF", "\xF4\x90\x80\x80", "\x80\x80x", "\xE0\x80\x80", "\xF0\x90\x80",
                            "\xED\x9F\xBF ok", "\xC2"};
    for (const char* text : broken) {
        engine::ParamMap one;
        one.Set("t", text);
        // Each text gets its own map, so a mismatch points to one input. The expected value is
        // whatever the engine writes, so the two writers must treat damaged text alike.
        EXPECT_EQ(sdk::ParamJson::ToJson(one), one.ToJson()) << text;
    }
}

}  // namespace
