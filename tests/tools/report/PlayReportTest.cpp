// The play report: outbox files read as the analytics stand-in writes them, per-level figures, the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/report/OutboxReader.h"
#include "tools/report/PlayReport.h"
#include "tools/report/PlayStats.h"
#include "tools/report/ReportTool.h"

namespace {

namespace fs = std::filesystem;
using namespace quarrow::report;

// Returns an existing, empty folder below the build directory. Whatever an earlier run left under
// the same name is deleted first, so tests must use different names to keep their files apart.
fs::path Scratch(const std::string& name) {
    fs::path p = fs::path(QUARROW_BINARY_DIR) / "report-test-scratch" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// One outbox line as the stand-in writes it.
std::string Line(const std::string& time, const std::string& event, const nlohmann::json& params) {
    // dump() without an indent writes no line breaks and escapes those inside strings, so a record
    // takes exactly one line. The final newline is what lets calls be chained into a file.
    return nlohmann::json{{"time", time}, {"call", "report_event"}, {"event", event}, {"params", params}}.dump() + "\n";
}

// A level_start record at the given number of seconds after 10:00:00; 75 becomes 10:01:15. Values
// must stay below 3600, since the hour is fixed. The pass is always 1, and a test that needs
// another one edits the returned text.
std::string Start(int second, int level) {
    char t[40];
    std::snprintf(t, sizeof t, "2026-12-24T10:%02d:%02d.0000000Z", second / 60, second % 60);
    return Line(t, "level_start", {{"level_number", level}, {"level_name", "lvl_" + std::to_string(level)}, {"level_loop", 1}});
}

// A winning level_finish. `second` is the time stamp, as in Start, while `seconds` is the solving
// time reported in the params. The arguments are all ints, with wrong tries before hints, so a
// swapped pair would compile unnoticed.
std::string Win(int second, int level, int seconds, int wrong, int hints) {
    char t[40];
    std::snprintf(t, sizeof t, "2026-12-24T10:%02d:%02d.0000000Z", second / 60, second % 60);
    return Line(t, "level_finish",
                {{"level_number", level}, {"result", "win"}, {"time", seconds}, {"hints_find", hints}, {"top_wrong_count", wrong},
                 {"level_name", "lvl_" + std::to_string(level)}, {"level_loop", 1}});
}

// A folder per installation; the rotated file holds the older lines. Torn, foreign and damaged lines are
// skipped with one warning a file; the other calls of the outbox are records without events.
TEST(OutboxReaderTest, ReadsEveryInstallationAndSkipsWhatIsNoRecord) {
    const fs::path root = Scratch("reader");
    fs::create_directories(root / "a");
    fs::create_directories(root / "b");
    // The unnamed streams are destroyed at the end of their statements, which flushes and closes
    // the files before Read opens them.
    std::ofstream(root / "a" / "appmetrica_outbox.jsonl.1") << Start(1, 1) << Win(2, 1, 5, 0, 0);
    std::ofstream(root / "a" / "appmetrica_outbox.jsonl")
        << R"({"time":"2026-12-24T10:00:00.0000000Z","call":"activate","event":"","params":{}})" << "\n"
        << Start(3, 2) << "this is not json\n" << R"({"time":"x","call":"teleport","event":"e","params":{}})" << "\n"
        << Win(4, 2, 7, 1, 0) << R"({"time":"2026-12-24T10:00:05.0000000Z","call":"report_ev)";
    std::ofstream(root / "b" / "appmetrica_outbox.jsonl") << Start(1, 1);

    // One installation is given as a folder, one as a file, and one path does not exist. The
    // missing path costs a warning but adds neither an installation nor a file.
    const OutboxReader::Result r = OutboxReader::Read({(root / "a").string(), (root / "b" / "appmetrica_outbox.jsonl").string(),
                                                        (root / "missing").string()});
    EXPECT_EQ(r.Installs.size(), 2u);
    EXPECT_EQ(r.Files, 3);
    EXPECT_EQ(r.Skipped, 3);
    // Two events from the rotated file, two from the current one and one from the second
    // installation. The indexes below rely on that order.
    ASSERT_EQ(r.Events.size(), 5u);
    EXPECT_EQ(r.Events[0].Name, "level_start");
    EXPECT_EQ(r.Events[0].Params["level_number"], 1) << "the rotated file's older lines come first";
    EXPECT_EQ(r.Events[3].Params["level_number"], 2);
    EXPECT_EQ(r.Events[4].Install, r.Installs[1]);
    ASSERT_EQ(r.Warnings.size(), 2u) << "one line for the file with skipped lines, one for the missing path";
    EXPECT_NE(r.Warnings[0].find("skipped 3 lines that are no outbox record (first at line 3)"), std::string::npos) << r.Warnings[0];
    EXPECT_NE(r.Warnings[1].find("missing: no such file or folder"), std::string::npos) << r.Warnings[1];

    // A call without an event needs neither time nor params, but report_event needs a non-empty
    // event name and an object as params.
    PlayEvent e;
    const std::pair<const char*, bool> lines[] = {
        {R"({"call":"pause_session"})", true},
        {R"({"call":"report_event","event":"x","params":[1]})", false},
        {R"({"call":"report_event","event":"","params":{}})", false},
        {R"([1,2,3])", false},
        {R"({"call":42})", false},
    };
    for (const auto& [line, known] : lines) EXPECT_EQ(OutboxReader::ParseLine(line, e), known) << line;
}

// Ten installations over twelve levels: level 7 takes many more tries, time and hints than its neighbours,
// and three players stop at level 9; late finishes of closed games are no solves; a later pass counts on.
TEST(PlayStatsTest, FiguresPerLevelAndTheLevelsThatStandOut) {
    std::vector<PlayEvent> events;
    // The installation is not part of a line, so it is set by hand here. ASSERT_TRUE returns from
    // the lambda alone, which therefore has to return void; the test itself would carry on.
    auto add = [&](const std::string& install, const std::string& line) {
        PlayEvent e;
        ASSERT_TRUE(OutboxReader::ParseLine(line, e));
        e.Install = install;
        events.push_back(e);
    };
    for (int i = 0; i < 10; ++i) {
        const std::string who = "install-" + std::to_string(i);
        const int last = i < 3 ? 9 : 12;
        // Each event takes the next second, so a start always precedes its finish within an
        // installation.
        int t = 0;
        for (int level = 1; level <= last; ++level) {
            add(who, Start(t++, level));
            if (i < 3 && level == 9) break;  // stopped without solving
            const bool hard = level == 7;
            // Chosen so the results can be worked out by hand. Level 7 takes 60 to 69 seconds, a
            // median of 64.5, and the five even installations use a hint, a share of 0.5.
            // Elsewhere the times are 10, 11 and 12 for four, three and three players, a median of
            // 11, and the odd installations make one wrong try, a mean of 0.5.
            add(who, Win(t++, level, hard ? 60 + i : 10 + i % 3, hard ? 6 : i % 2, hard && i % 2 == 0 ? 1 : 0));
        }
    }
    add("install-0", Line("2026-12-24T11:00:00.0000000Z", "level_finish",
                          {{"level_number", 9}, {"result", "game_closed"}, {"time", 3}, {"level_loop", 1}}));
    // The replaced text is 14 characters long and matches because dump() puts no space after the
    // colon. Second 200 lies after the other events of this installation.
    add("install-9", Start(200, 1).replace(Start(200, 1).find("\"level_loop\":1"), 14, "\"level_loop\":2"));

    // With 300 levels to a pass, level 1 of pass 2 is numbered (2 - 1) * 300 + 1 = 301. Levels
    // without events get no entry, so the twelve played levels and this one make 13, and index i
    // holds level i + 1 for the first twelve.
    const std::vector<LevelStats> levels = PlayStats::Compute(events, 10, 300);
    ASSERT_EQ(levels.size(), 13u);
    EXPECT_EQ(levels.back().Level, 301) << "level 1 of the second pass";
    const LevelStats& l1 = levels[0];
    EXPECT_EQ(l1.Reached, 10);
    EXPECT_EQ(l1.Solved, 10);
    EXPECT_EQ(l1.Name, "lvl_1");
    EXPECT_DOUBLE_EQ(l1.MeanWrong, 0.5);
    EXPECT_DOUBLE_EQ(l1.MedianSeconds, 11);
    const LevelStats& l7 = levels[6];
    EXPECT_DOUBLE_EQ(l7.MedianSeconds, 64.5);
    EXPECT_DOUBLE_EQ(l7.MeanWrong, 6);
    EXPECT_DOUBLE_EQ(l7.HintShare, 0.5);
    EXPECT_FALSE(l7.Reasons.empty());
    EXPECT_GT(l7.Score, 0);
    const LevelStats& l9 = levels[8];
    EXPECT_EQ(l9.Reached, 10);
    EXPECT_EQ(l9.Solved, 7) << "a closed game is no solve";
    // Ten reached level 9 and three of them went no further: 3 / 10.
    EXPECT_DOUBLE_EQ(l9.DropAfter, 0.3);
    EXPECT_FALSE(l9.Reasons.empty()) << "three of ten stopped here and three never solved it";
    for (int i : {0, 2, 5, 10}) EXPECT_TRUE(levels[static_cast<size_t>(i)].Reasons.empty()) << "level " << i + 1;
    // The input need not be sorted; an even count averages the middle two, (2 + 3) / 2, and an
    // empty list gives 0.
    EXPECT_DOUBLE_EQ(PlayStats::Median({3, 1, 2, 10}), 2.5);
    EXPECT_DOUBLE_EQ(PlayStats::Median({}), 0);
}

// The page: its counts, the levels that stand out, the charts, and names from the outbox kept as text.
TEST(PlayReportTest, ThePageShowsTheFiguresAndEscapesWhatTheOutboxSays) {
    // Reader result and level figures are filled in by hand, so this test depends on neither
    // parsing nor the statistics.
    OutboxReader::Result read;
    read.Installs = {"a", "b", "c"};
    read.Files = 3;
    read.Lines = 40;
    read.Skipped = 1;
    read.Warnings = {"a/appmetrica_outbox.jsonl: skipped 1 line"};
    std::vector<LevelStats> levels(3);
    for (int i = 0; i < 3; ++i) {
        levels[static_cast<size_t>(i)].Level = i + 1;
        levels[static_cast<size_t>(i)].Reached = 3;
        levels[static_cast<size_t>(i)].Solved = 3;
        levels[static_cast<size_t>(i)].MedianSeconds = 10.0 + i;
    }
    levels[1].Name = "<script>alert(1)</script>";
    levels[1].Reasons = {"6.0 wrong tries a solve, neighbours 0.5"};
    levels[1].Score = 12;
    const std::string page = PlayReport::Html("Play & report", read, levels);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<title>Play &amp; report</title>"), std::string::npos);
    EXPECT_NE(page.find("3 installations"), std::string::npos);
    EXPECT_NE(page.find("(1 of 40 lines skipped)"), std::string::npos);
    EXPECT_NE(page.find("Levels that stand out as too hard"), std::string::npos);
    EXPECT_NE(page.find("6.0 wrong tries a solve"), std::string::npos);
    // This searches the whole page, so it also fails if the page ever gains a plain script tag of
    // its own. The next check shows that the name was escaped rather than dropped.
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
    size_t charts = 0;
    // Searching on from at + 1 steps past the match just found; without it the loop would never
    // end.
    for (size_t at = page.find("<svg "); at != std::string::npos; at = page.find("<svg ", at + 1)) ++charts;
    EXPECT_EQ(charts, 5u);
    EXPECT_NE(page.find("a/appmetrica_outbox.jsonl: skipped 1 line"), std::string::npos);
}

// Exit codes: 2 for a command line that can't be used, 1 when the input holds no events, 0 when
// the page is written.
TEST(ReportToolTest, CommandLineAndOutcome) {
    const fs::path root = Scratch("tool");
    std::ofstream(root / "appmetrica_outbox.jsonl") << Start(1, 1) << Win(2, 1, 4, 0, 0) << Start(3, 2);
    // A valid record that carries no event, so the file reads without damage and still leaves
    // nothing to report.
    std::ofstream(root / "empty.jsonl") << R"({"time":"t","call":"activate","event":"","params":{}})" << "\n";
    // The code 2 rows cover no arguments, an option without its value, a limit that is no number,
    // a limit of 0 and an unknown option.
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{}, 2},
        {{"--out"}, 2},
        {{"--max-loop-level", "zero", (root / "appmetrica_outbox.jsonl").string()}, 2},
        {{"--max-loop-level", "0", (root / "appmetrica_outbox.jsonl").string()}, 2},
        {{"--frobnicate", (root / "appmetrica_outbox.jsonl").string()}, 2},
        {{"--out", (root / "empty.html").string(), (root / "empty.jsonl").string()}, 1},
        {{"--out", (root / "page.html").string(), root.string()}, 0},
    };
    for (const auto& c : cases) {
        // Fresh streams for each case keep the message of a failed check to that case's own
        // errors.
        std::ostringstream out, err;
        EXPECT_EQ(ReportTool::Run(c.args, out, err), c.code) << (c.args.empty() ? "(none)" : c.args[0]) << err.str();
    }
    std::ostringstream out, err;
    // Overwrites the page from the last case above, so the title found below must come from this
    // run.
    ASSERT_EQ(ReportTool::Run({"--out", (root / "page.html").string(), "--title", "Week 52", root.string()}, out, err), 0);
    EXPECT_NE(out.str().find("1 installations, 3 events, 2 levels"), std::string::npos) << out.str();
    std::ifstream page(root / "page.html");
    std::stringstream text;
    text << page.rdbuf();
    EXPECT_NE(text.str().find("<h1>Week 52</h1>"), std::string::npos);
}

}  // namespace
