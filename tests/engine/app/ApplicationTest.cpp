/*
 * Checks process-wide application state through its static calls: build facts, folders, opened
 * addresses, frame and quit settings, and crash reports. Because that state outlives a test, the
 * fixture resets it before and after each one, and gives the test a temporary folder and a list of
 * the error lines logged. Crash cases fork a child that installs the handler and dies; the parent
 * waits, then reads the report from the folder both use. Tests that depend on environment
 * variables change them through a scoped object, so later tests see the old values.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/time/Clock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object and restores it afterwards.
class ScopedEnv {
public:
    // A null value removes the variable for the scope, which differs from setting it to an empty
    // text.
    ScopedEnv(const char* name, const char* value) : mName(name) {
        // The old text is copied before the change, because setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) mOld = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (mOld) setenv(mName, mOld->c_str(), 1);
        else unsetenv(mName);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* mName;
    // Empty when the variable did not exist, which tells the destructor to remove it rather than
    // set it to an empty text.
    std::optional<std::string> mOld;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X characters, so the pattern has to be a
        // writable string.
        std::string pattern = (fs::temp_directory_path() / "quarrow-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Application::Reset();
        Log::SetConsoleEnabled(false);
        mId = Log::AddListener([this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error) errors.push_back(message);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it goes before anything else is torn down.
        Log::RemoveListener(mId);
        Log::SetConsoleEnabled(true);
        Application::Reset();
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        fs::remove_all(root, ec);
    }

    // Runs `crash` in a child that has installed the handler; returns the child's wait status.
    template <class F>
    int RunCrashingChild(F crash) {
        // The child starts as a copy of the test process, so a version set before the fork is also
        // in its report. It leaves through _exit, which skips the parent's exit handlers and
        // buffered output. Codes 3 (no handler), 4 (the crash returned) and 5 (no page to read)
        // are normal exits, so the caller's WIFSIGNALED check fails and prints the status.
        const pid_t pid = fork();
        if (pid == 0) {
            // A zero core limit keeps the deliberate crashes from leaving core files.
            rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            Application::SetPersistentDataPath(root.string());
            if (!Application::InstallCrashHandler()) _exit(3);
            crash();
            _exit(4);
        }
        int status = 0;
        // Blocks until the child has ended, so its report is finished before the parent lists the
        // folder.
        waitpid(pid, &status, 0);
        return status;
    }

    fs::path root;
    // Messages logged as errors since SetUp; other log types are dropped, so tests can compare
    // exact counts.
    std::vector<std::string> errors;

private:
    std::uint64_t mId = 0;
};

TEST_F(ApplicationTest, BuildFactsAreSetByTheLauncher) {
    EXPECT_EQ(Application::Platform(), "Android");
    Application::SetVersion("1.4.2");
    Application::SetIdentifier("com.example.game");
    Application::SetPlatform("Android");
    EXPECT_EQ(Application::Version(), "1.4.2");
    EXPECT_EQ(Application::Identifier(), "com.example.game");
    EXPECT_EQ(Application::Platform(), "Android");
}

TEST_F(ApplicationTest, DefaultPersistentFolderFollowsTheDataHome) {
    const std::string home = (root / "home").string();
    struct Case {
        const char* xdg;
        std::string expected;
    };
    const std::string xdg = (root / "xdg").string();
    const Case cases[] = {
        {xdg.c_str(), xdg + "/quarrow"},
        {nullptr, home + "/.local/share/quarrow"},
        {"relative/dir", home + "/.local/share/quarrow"},  // a relative XDG_DATA_HOME is ignored
        {"", home + "/.local/share/quarrow"},
    };
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
        // Setting an empty path goes back to the default folder, worked out again from this pass's
        // variables.
        Application::SetPersistentDataPath("");
        EXPECT_EQ(Application::PersistentDataPath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(ApplicationTest, PersistentFolderOverrideIsAbsoluteAndCreated) {
    const fs::path cwd = fs::current_path();
    // The relative path is given while root is the current folder and read after the old one is
    // restored, so it must become absolute when it is set. The trailing slash is dropped as well.
    fs::current_path(root);
    Application::SetPersistentDataPath("data/dir/");
    fs::current_path(cwd);
    EXPECT_EQ(Application::PersistentDataPath(), (root / "data/dir").string());
    EXPECT_TRUE(fs::is_directory(root / "data/dir"));

    // A folder that cannot be created is one error line; the path is still reported. A listener
    // that asks for the folder while the line is dispatched must not deadlock.
    std::ofstream(root / "file") << "x";
    std::string seenByListener;
    const auto id = Log::AddListener([&](const std::string&, const std::string&, LogType) {
        seenByListener = Application::PersistentDataPath();
    });
    // The parent is a regular file, so creating the folder must fail.
    Application::SetPersistentDataPath((root / "file/sub").string());
    EXPECT_EQ(Application::PersistentDataPath(), (root / "file/sub").string());
    // The listener refers to a local string and must be gone before that string is.
    Log::RemoveListener(id);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(seenByListener, (root / "file/sub").string());
}

// Starts are tried in order, and each is climbed towards the root until a folder contains assets:
// pkg/bin/deep/er goes up three levels to pkg. In the third case other matches at once, so pkg/bin
// is not reached; in the fourth the empty start gives nothing and the next one decides.
TEST_F(ApplicationTest, DataPathIsTheFirstFolderHoldingAssets) {
    fs::create_directories(root / "pkg/assets");
    fs::create_directories(root / "pkg/bin/deep/er");
    fs::create_directories(root / "other/assets");
    fs::create_directories(root / "bare/x");
    struct Case {
        std::vector<std::string> starts;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {{(root / "pkg/bin/deep/er").string()}, root / "pkg"},
        {{(root / "pkg").string()}, root / "pkg"},
        {{(root / "other").string(), (root / "pkg/bin").string()}, root / "other"},
        {{"", (root / "pkg/bin").string()}, root / "pkg"},
    };
    for (const Case& c : cases) {
        const auto found = Application::FindDataPath(c.starts);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, c.expected->string());
    }
    Application::SetDataPath((root / "pkg/").string());
    EXPECT_EQ(Application::DataPath(), (root / "pkg").string());
}

// An accepted address starts with a letter, has a scheme followed by a colon and something after
// it, and holds no space or line break. It is both recorded and handed to the handler, in call
// order.
TEST_F(ApplicationTest, OpenUrlRecordsAbsoluteAddressesOnly) {
    std::vector<std::string> handled;
    Application::SetOpenURLHandler([&](const std::string& url) { handled.push_back(url); });
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"market://details?id=com.example.game", true},
        {"https://example.com/privacy?x=1#top", true},
        {"mailto:someone@example.com", true},
        {"", false},
        {"example.com", false},
        {"://nothing", false},
        {"1http://x", false},
        {"https:", false},
        {"https://a b", false},
        {"https://x\n", false},
        {"-option:x", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const std::size_t before = errors.size();
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
        // A refusal costs exactly one error line, and an accepted address none.
        EXPECT_EQ(errors.size(), before + (c.accepted ? 0 : 1));
        if (c.accepted) expected.push_back(c.url);
    }
    EXPECT_EQ(Application::OpenedURLs(), expected);
    EXPECT_EQ(handled, expected);
    Application::ClearOpenedURLs();
    EXPECT_TRUE(Application::OpenedURLs().empty());
}

TEST_F(ApplicationTest, FrameRateTouchAndQuit) {
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    // Zero clears the rate, so it reads as -1 again, as it does before any rate is set.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    EXPECT_TRUE(Application::MultiTouchEnabled());
    Application::SetMultiTouchEnabled(false);
    EXPECT_FALSE(Application::MultiTouchEnabled());
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::IsQuitRequested());
}

// Causes a real memory fault instead of a raised signal: the page is mapped without access rights,
// so the first read of it is stopped by the system.
void ReadProtectedPage() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) _exit(5);
    // Without volatile the compiler could drop a read whose result is unused.
    const volatile char* p = static_cast<const volatile char*>(page);
    (void)*p;
}

TEST_F(ApplicationTest, FatalSignalLeavesAReportForTheNextStart) {
    struct Case {
        int sig;
        const char* name;
        // A plain function pointer, so lambdas without captures and ReadProtectedPage fit the same
        // table.
        void (*crash)();
    };
    const Case cases[] = {
        {SIGSEGV, "SIGSEGV", [] { raise(SIGSEGV); }},
        {SIGSEGV, "SIGSEGV", ReadProtectedPage},
        {SIGABRT, "SIGABRT", [] { abort(); }},
        {SIGFPE, "SIGFPE", [] { raise(SIGFPE); }},
        {SIGILL, "SIGILL", [] { raise(SIGILL); }},
        {SIGBUS, "SIGBUS", [] { raise(SIGBUS); }},
    };
    Application::SetPersistentDataPath(root.string());
    Application::SetVersion("9.8.7");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t before = Clock::SystemUtcTicks();
        const int status = RunCrashingChild(c.crash);
        const std::int64_t after = Clock::SystemUtcTicks();
        ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
        // The child must still die of the original signal after the report is written, not exit
        // normally.
        EXPECT_EQ(WTERMSIG(status), c.sig);

        const std::vector<CrashReport> reports = Application::CrashReports();
        // Exactly one, because each pass removes its report at the end.
        ASSERT_EQ(reports.size(), 1u);
        const CrashReport& r = reports[0];
        EXPECT_TRUE(CrashReporter::IsReportName(r.Name)) << r.Name;
        EXPECT_NE(r.Text.find("signal: " + std::to_string(c.sig) + " " + c.name + "\n"), std::string::npos) << r.Text;
        EXPECT_NE(r.Text.find("version: 9.8.7\n"), std::string::npos);
        EXPECT_NE(r.Text.find("backtrace:\n"), std::string::npos);
        // The heading with its line break is 11 characters, so this asks for at least two more
        // after it.
        EXPECT_GT(r.Text.size(), r.Text.find("backtrace:\n") + 12) << "the backtrace has frames";
        // A second of slack on both sides lets a time cut to whole seconds pass.
        EXPECT_GE(r.Time.Ticks(), before - TimeSpan::TicksPerSecond);
        EXPECT_LE(r.Time.Ticks(), after + TimeSpan::TicksPerSecond);
        // The first 19 characters are the date and time down to seconds, without the fraction.
        EXPECT_NE(r.Text.find("time: " + r.Time.ToIsoString().substr(0, 19) + "Z"), std::string::npos);

        EXPECT_TRUE(Application::RemoveCrashReport(r.Name));
        EXPECT_TRUE(Application::CrashReports().empty());
    }
}

TEST_F(ApplicationTest, ReportsAreListedOldestFirstAndRemovedSafely) {
    Application::SetPersistentDataPath(root.string());
    const fs::path folder = Application::CrashReportsPath();
    fs::create_directories(folder);
    std::ofstream(folder / "crash_300_1.txt") << "signal: 11 SIGSEGV\nticks: 300\n";
    std::ofstream(folder / "crash_100_2.txt") << "signal: 6 SIGABRT\nticks: 100\n";
    std::ofstream(folder / "crash_200_3.txt") << "torn report without a time";
    // This report has no ticks line, so the file time orders it; it comes last although its name
    // says 200.
    fs::last_write_time(folder / "crash_200_3.txt", fs::file_time_type::clock::now());
    std::ofstream(folder / "notes.txt") << "not a report";
    std::ofstream(root / "crash_1_1.txt") << "outside the folder";
    // A link named like a report would send any file of the machine: it is not a report.
    fs::create_symlink(root / "crash_1_1.txt", folder / "crash_400_4.txt");

    // Of the five entries in the folder, the notes file and the link are left out.
    const auto reports = Application::CrashReports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].Name, "crash_100_2.txt");
    EXPECT_EQ(reports[0].Time.Ticks(), 100);
    EXPECT_EQ(reports[1].Name, "crash_300_1.txt");
    EXPECT_EQ(reports[2].Name, "crash_200_3.txt");  // the file time of today is later
    EXPECT_EQ(reports[2].Text, "torn report without a time");

    // Cleared so that the count below covers only the refused names.
    errors.clear();
    const char* refused[] = {"../crash_1_1.txt", "notes.txt", "crash_1_1.txt/../notes.txt", "", "/etc/passwd"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Application::RemoveCrashReport(name));
    }
    EXPECT_EQ(errors.size(), std::size(refused));
    EXPECT_TRUE(fs::exists(root / "crash_1_1.txt"));
    EXPECT_FALSE(Application::RemoveCrashReport("crash_999_9.txt"));  // not there

    // Counts what was removed: the three listed reports, while the notes and the link's target
    // stay.
    EXPECT_EQ(Application::RemoveAllCrashReports(), 3);
    EXPECT_TRUE(Application::CrashReports().empty());
    EXPECT_TRUE(fs::exists(root / "crash_1_1.txt"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

TEST_F(ApplicationTest, NoFolderMeansNoReports) {
    Application::SetPersistentDataPath((root / "fresh").string());
    // With the reports folder gone, listing gives nothing and removing gives 0, neither logging an
    // error.
    fs::remove_all(root / "fresh" / "crash_reports");
    EXPECT_TRUE(Application::CrashReports().empty());
    EXPECT_EQ(Application::RemoveAllCrashReports(), 0);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace engine
