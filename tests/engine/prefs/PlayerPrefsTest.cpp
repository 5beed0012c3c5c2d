/*
 * Exercises the preference store through its static interface: values are set in memory, written
 * to a SQLite file by Save and loaded again by Open. As that state is shared by the whole process,
 * the fixture closes the store around each test and gives each test its own folder. Captured log
 * lines let a test count the errors and warnings of one step, after clearing the earlier ones.
 * Later tests damage the file, put something else in its place or kill a process while it saves,
 * then check what Open makes of the result.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/Files.h"
#include "engine/log/Log.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::LogType;
using engine::PlayerPrefs;
using engine::PrefType;
using engine::PrefValue;

namespace {

struct LogLine {
    LogType type;
    std::string message;
};

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        mListener = Log::AddListener([this](const std::string& msg, const std::string&, LogType type) {
            mLines.push_back({type, msg});
        });
        // Process id and test name keep parallel runs out of each other's folders; a leftover
        // folder of the same name is removed first.
        mDir = fs::temp_directory_path() /
               ("quarrow-prefs-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        PlayerPrefs::Close();
    }
    void TearDown() override {
        // Closed before the folder is removed, so the database is not deleted while it is still
        // open.
        PlayerPrefs::Close();
        Log::RemoveListener(mListener);
        Log::SetConsoleEnabled(true);
        fs::remove_all(mDir);
    }

    std::string Store(const std::string& name = "prefs.db") const { return (mDir / name).string(); }
    int Count(LogType type) const {
        int n = 0;
        for (const LogLine& l : mLines) n += l.type == type ? 1 : 0;
        return n;
    }
    // Closing first forces the values to be loaded from disk. A failed ASSERT in here returns from
    // this helper but not from the test that called it.
    void Reopen(const std::string& path) {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(path));
    }
    // Leaves out the -wal and -shm companions, so that one damaged store counts as one copy.
    std::vector<std::string> CorruptCopies() const {
        std::vector<std::string> out;
        for (const std::string& name : engine::Files::List(mDir.string())) {
            if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                out.push_back(name);
            }
        }
        return out;
    }

    fs::path mDir;
    std::uint64_t mListener = 0;
    std::vector<LogLine> mLines;
};

bool SameBits(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (std::holds_alternative<float>(a)) {
        const float fa = std::get<float>(a), fb = std::get<float>(b);
        return std::memcmp(&fa, &fb, sizeof fa) == 0;
    }
    return a == b;
}

void Set(const std::string& key, const PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) PlayerPrefs::SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&v)) PlayerPrefs::SetFloat(key, *f);
    else PlayerPrefs::SetString(key, std::get<std::string>(v));
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::string out;
    engine::Files::ReadAll(path, out);
    return out;
}

// Runs fixed SQL on a file through SQLite directly, to build stores the game did not write.
void RawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // The message is copied before SQLite frees it, and the result is asserted after the close, so
    // failing SQL does not leave the connection open.
    const std::string msg = err != nullptr ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

TEST_F(PlayerPrefsTest, TypedReadsYieldTheDefaultForAbsentKeysAndOtherTypes) {
    struct Case {
        const char* key;
        bool present;
        PrefValue written;
    };
    // Zero and the empty string are here to show that a stored value which looks like a default
    // still counts as present.
    const std::vector<Case> cases = {
        {"savedata_int", true, 7},
        {"savedata_float", true, 2.5f},
        {"savedata_string", true, std::string("seven")},
        {"savedata_zero_int", true, 0},
        {"savedata_empty_string", true, std::string()},
        {"savedata_absent", false, 0},
    };
    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    for (const Case& c : cases) {
        if (c.present) Set(c.key, c.written);
    }
    // Checked on the in-memory view, then again on what a reopened store loads.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "reloaded");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            const bool isInt = c.present && std::holds_alternative<int>(c.written);
            const bool isFloat = c.present && std::holds_alternative<float>(c.written);
            const bool isString = c.present && std::holds_alternative<std::string>(c.written);
            EXPECT_EQ(PlayerPrefs::HasKey(c.key), c.present);
            // The defaults -41, -4.5 and "def" match none of the stored values, so a read that
            // wrongly falls back, or wrongly converts another type, is visible.
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, -41), isInt ? std::get<int>(c.written) : -41);
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -4.5f), isFloat ? std::get<float>(c.written) : -4.5f);
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "def"), isString ? std::get<std::string>(c.written) : "def");
        }
        EXPECT_EQ(PlayerPrefs::GetInt("savedata_absent"), 0);
        EXPECT_EQ(PlayerPrefs::GetFloat("savedata_absent"), 0.0f);
        EXPECT_EQ(PlayerPrefs::GetString("savedata_absent"), "");
        // Saving and reopening at the end of the first pass is what makes the second pass read
        // from disk.
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen(Store());
    }
    // Writing another type replaces the old one.
    PlayerPrefs::SetFloat("savedata_int", 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("savedata_int", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("savedata_int"), 1.0f);
}

TEST_F(PlayerPrefsTest, KeysAndValuesSurviveCloseAndOpenLiterally) {
    // The length is given because a string built from the bare literal would stop at the nul.
    const std::string nulKey("a\0b", 3);
    // Keys and text with quotes and SQL in them must come back as plain data, which fails if they
    // are pasted into a statement. Embedded nuls and invalid UTF-8 fail if lengths or encodings
    // are assumed. NaN is the hard float: SQLite turns a NaN bound as a real into NULL.
    const std::vector<std::pair<std::string, PrefValue>> cases = {
        {"'; DROP TABLE prefs; --", 1},
        {"\" OR 1=1 --", 2},
        {"key' AND type=1", std::string("x'); DELETE FROM prefs; --")},
        {"%_*?", 3},
        {"", std::string("empty key")},
        {nulKey, std::string("nul in key")},
        {"кл\xc3\xa4 ключ", std::string("\xe2\x9c\x93 utf-8")},
        {"bytes", std::string("\xff\xfe\0\x01 not utf-8", 14)},
        {"long", std::string(100000, 'q')},
        {"int_min", std::numeric_limits<int>::min()},
        {"int_max", std::numeric_limits<int>::max()},
        {"neg_zero", -0.0f},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"minus_inf", -std::numeric_limits<float>::infinity()},
        {"float_max", std::numeric_limits<float>::max()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"third", 1.0f / 3.0f},
    };
    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    for (const auto& [key, value] : cases) Set(key, value);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen(Store());

    std::vector<std::pair<std::string, PrefValue>> expected = cases;
    // AllEntries is expected in key order, so the table is sorted the same way before comparing by
    // index.
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::vector<PlayerPrefs::Entry> entries = PlayerPrefs::AllEntries();
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(entries[i].key, expected[i].first);
        EXPECT_EQ(entries[i].type, engine::PrefTypeOf(expected[i].second));
        EXPECT_TRUE(SameBits(entries[i].value, expected[i].second)) << entries[i].Text();
    }
    EXPECT_EQ(Count(LogType::Error) + Count(LogType::Warning), 0);
}

TEST_F(PlayerPrefsTest, EntryTextShowsEachType) {
    // Floats print in their short form: 0.1f gives "0.1" and not the digits of its nearest double,
    // and 2.0f has no decimal point.
    const std::vector<std::pair<PrefValue, std::string>> cases = {
        {42, "42"}, {-7, "-7"}, {0.1f, "0.1"}, {2.0f, "2"}, {std::string("a b"), "a b"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(engine::PrefValueText(value), text);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllReachTheStore) {
    using Steps = std::function<void()>;
    struct Case {
        const char* name;
        Steps steps;
        std::vector<std::string> keysAfterReopen;
    };
    const std::vector<Case> cases = {
        {"delete one", [] { PlayerPrefs::DeleteKey("b"); }, {"a", "c"}},
        {"delete absent", [] { PlayerPrefs::DeleteKey("zzz"); }, {"a", "b", "c"}},
        {"delete then set again", [] { PlayerPrefs::DeleteKey("b"); PlayerPrefs::SetInt("b", 9); }, {"a", "b", "c"}},
        {"set then delete", [] { PlayerPrefs::SetInt("d", 1); PlayerPrefs::DeleteKey("d"); }, {"a", "b", "c"}},
        {"delete all", [] { PlayerPrefs::DeleteAll(); }, {}},
        {"delete all then set", [] { PlayerPrefs::DeleteAll(); PlayerPrefs::SetString("d", "new"); }, {"d"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string path = Store("delete-" + std::to_string(i) + ".db");
        ASSERT_TRUE(PlayerPrefs::Open(path));
        PlayerPrefs::SetInt("a", 1);
        PlayerPrefs::SetFloat("b", 2.0f);
        PlayerPrefs::SetString("c", "3");
        // Saved before the steps run, so that a deletion has to reach rows already on disk and not
        // just pending changes.
        ASSERT_TRUE(PlayerPrefs::Save());
        c.steps();
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen(path);
        std::vector<std::string> keys;
        for (const PlayerPrefs::Entry& e : PlayerPrefs::AllEntries()) keys.push_back(e.key);
        EXPECT_EQ(keys, c.keysAfterReopen);
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, SaveWithoutChangesDoesNoDiskWork) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool writes;
    };
    // Setting an equal value is no change. Zero to minus zero is one although == calls them equal,
    // so floats have to be compared by their bits. The same number stored as another type is a
    // change as well.
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"same int", [] { PlayerPrefs::SetInt("i", 5); }, false},
        {"same string", [] { PlayerPrefs::SetString("s", "text"); }, false},
        {"delete absent key", [] { PlayerPrefs::DeleteKey("absent"); }, false},
        {"new int", [] { PlayerPrefs::SetInt("i", 6); }, true},
        {"int to float", [] { PlayerPrefs::SetFloat("i", 5.0f); }, true},
        {"zero to minus zero", [] { PlayerPrefs::SetFloat("f", -0.0f); }, true},
        {"delete key", [] { PlayerPrefs::DeleteKey("s"); }, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string path = Store("nochange-" + std::to_string(i) + ".db");
        ASSERT_TRUE(PlayerPrefs::Open(path));
        PlayerPrefs::SetInt("i", 5);
        PlayerPrefs::SetFloat("f", 0.0f);
        PlayerPrefs::SetString("s", "text");
        ASSERT_TRUE(PlayerPrefs::Save());
        // Every commit appends to the write-ahead log, so an untouched log means no write happened.
        const std::string walBefore = ReadBytes(path + "-wal");
        // A commit stays in the log until a checkpoint copies it over, so the main file is
        // expected to be the same even after a save that wrote. The store must remain open for
        // this, as closing it removes the log.
        const std::string dbBefore = ReadBytes(path);
        ASSERT_FALSE(walBefore.empty());
        c.change();
        EXPECT_EQ(PlayerPrefs::HasUnsavedChanges(), c.writes);
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
        EXPECT_EQ(ReadBytes(path + "-wal") != walBefore, c.writes);
        EXPECT_EQ(ReadBytes(path), dbBefore);
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, DamagedStoreIsSetAsideAndANewOneStarts) {
    const std::string path = Store();
    // A healthy store with enough rows to span several pages, used as the base of the damaged ones.
    auto writeHealthy = [&] {
        ASSERT_TRUE(PlayerPrefs::Open(path));
        // 300 values of 200 bytes come to 60000 bytes, well over the three pages checked for
        // below.
        for (int i = 0; i < 300; ++i) PlayerPrefs::SetString("key_" + std::to_string(i), std::string(200, 'v'));
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        // Closing folds the write-ahead log into the main file. A log left behind could undo the
        // damage done to the main file afterwards.
        ASSERT_FALSE(fs::exists(path + "-wal"));
    };
    std::mt19937 rng(11);
    std::string garbage(8192, '\0');
    for (char& ch : garbage) ch = static_cast<char>(rng());

    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    // The foreign files and the newer version are well-formed databases that SQLite itself would
    // open, so the store has to check table, columns and version on its own. The overwritten page
    // and the truncated file keep their header, so reading the start of the file is not enough to
    // find the damage.
    const std::vector<Case> cases = {
        {"random bytes", [&] { WriteBytes(path, garbage); }},
        {"text file", [&] { WriteBytes(path, "level=12\nhints=3\n"); }},
        {"foreign database", [&] { RawSql(path, "CREATE TABLE other(x); INSERT INTO other VALUES(1);"); }},
        {"prefs table not ours",
         [&] { RawSql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value);"); }},
        {"our id, wrong columns",
         [&] { RawSql(path, "CREATE TABLE prefs(a, b); PRAGMA application_id=1364218438; PRAGMA user_version=1;"); }},
        {"newer schema version", [&] { writeHealthy(); RawSql(path, "PRAGMA user_version=7;"); }},
        {"overwritten page",
         [&] {
             writeHealthy();
             // Bytes 4096 to 8191 are replaced while the first 4096, with the header, stay whole.
             // The size check makes sure that the damage falls inside the file.
             std::string bytes = ReadBytes(path);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             bytes.replace(4096, 4096, garbage.substr(0, 4096));
             WriteBytes(path, bytes);
         }},
        {"truncated", [&] {
             writeHealthy();
             fs::resize_file(path, fs::file_size(path) / 2);
         }},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        fs::remove(path);
        c.damage();
        const std::string damaged = ReadBytes(path);
        mLines.clear();

        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_TRUE(PlayerPrefs::IsOpen());
        EXPECT_EQ(Count(LogType::Error), 1);
        ASSERT_FALSE(mLines.empty());
        EXPECT_NE(mLines.back().message.find("damaged"), std::string::npos) << mLines.back().message;
        // The message has to give a real reason, which a bare "unknown error" would not.
        EXPECT_EQ(mLines.back().message.find("unknown error"), std::string::npos) << mLines.back().message;
        // The number counts on past copies already there: the first case leaves .corrupt-1, the
        // second .corrupt-2. An earlier copy is not overwritten.
        const std::string aside = path + ".corrupt-" + std::to_string(i + 1);
        // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
        EXPECT_TRUE(ReadBytes(aside) == damaged) << "the damaged file is kept as it was: " << aside;
        EXPECT_TRUE(PlayerPrefs::AllEntries().empty());

        // The replacement store has to work fully, so a value is saved to it and read back from
        // disk.
        PlayerPrefs::SetInt("fresh", static_cast<int>(i));
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen(path);
        EXPECT_EQ(PlayerPrefs::GetInt("fresh", -1), static_cast<int>(i));
        PlayerPrefs::Close();
    }
    EXPECT_EQ(CorruptCopies().size(), cases.size());
}

TEST_F(PlayerPrefsTest, ALinkOrAFifoInTheStoresPlaceIsSetAsideNeverFollowed) {
    const std::string target = Store("elsewhere.db");
    {
        // The link's target is a valid store, so following the link would succeed quietly and show
        // up as the key "theirs".
        ASSERT_TRUE(PlayerPrefs::Open(target));
        PlayerPrefs::SetString("theirs", "kept");
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
    }
    for (const char* kind : {"link", "fifo"}) {
        SCOPED_TRACE(kind);
        const std::string path = Store(std::string(kind) + ".db");
        if (std::string(kind) == "link") {
            fs::create_symlink(target, path);
        } else {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        ASSERT_TRUE(PlayerPrefs::Open(path)) << "a new store begins (a FIFO would block the open for ever)";
        EXPECT_FALSE(PlayerPrefs::HasKey("theirs"));
        PlayerPrefs::SetString("ours", "1");
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        // symlink_status looks at the link itself; a plain exists would follow it and report on
        // the target instead.
        EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".corrupt-1")));
    }
    ASSERT_TRUE(PlayerPrefs::Open(target));
    EXPECT_EQ(PlayerPrefs::GetString("theirs"), "kept");
    EXPECT_FALSE(PlayerPrefs::HasKey("ours")) << "nothing was written through the link";
    PlayerPrefs::Close();
}

TEST_F(PlayerPrefsTest, RowsOfUnknownTypeAreSkippedWithAWarning) {
    const std::string path = Store();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("good", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    // Three bad rows: a type number the store does not know, text under the integer type, and
    // 9000000000, which is beyond the 2147483647 an int can hold.
    RawSql(path,
           "INSERT INTO prefs VALUES('bad_type', 9, 1);"
           "INSERT INTO prefs VALUES('int_as_text', 1, 'x');"
           "INSERT INTO prefs VALUES('int_too_big', 1, 9000000000);");
    mLines.clear();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    // One warning covers all three rows. Bad rows do not make the store a damaged one, so the good
    // key stays and nothing is set aside.
    EXPECT_EQ(Count(LogType::Warning), 1);
    EXPECT_EQ(Count(LogType::Error), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
    for (const char* key : {"bad_type", "int_as_text", "int_too_big"}) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_TRUE(CorruptCopies().empty());
}

TEST_F(PlayerPrefsTest, WithoutAStoreEverythingWorksInMemoryAndSaveFails) {
    struct Case {
        const char* name;
        std::function<std::string()> makePath;
    };
    const std::vector<Case> cases = {
        {"never opened", [] { return std::string(); }},
        {"path is a folder", [&] { fs::create_directories(mDir / "folder.db"); return Store("folder.db"); }},
        {"parent is a file", [&] { WriteBytes(Store("plain"), "x"); return Store("plain/prefs.db"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        mLines.clear();
        const std::string path = c.makePath();
        if (!path.empty()) {
            EXPECT_FALSE(PlayerPrefs::Open(path));
            EXPECT_EQ(Count(LogType::Error), 1);
        }
        EXPECT_FALSE(PlayerPrefs::IsOpen());
        PlayerPrefs::SetInt("level", 12);
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
        // Drops the error logged by Open, so the count below belongs to the two failed saves
        // alone.
        mLines.clear();
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(Count(LogType::Error), 1) << "logged once";
        // A failed save keeps the change pending, which is what lets the store opened next receive
        // it.
        EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());

        // A store opened later takes the changes made in memory.
        ASSERT_TRUE(PlayerPrefs::Open(Store("later.db")));
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
        ASSERT_TRUE(PlayerPrefs::Save());
        Reopen(Store("later.db"));
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
        // Empties the shared later.db for the next case. Otherwise "level" would be read from the
        // file there, and the check would pass even if changes made in memory were lost.
        PlayerPrefs::DeleteAll();
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    // What stood in the way is left untouched: a path that cannot be opened is not treated as a
    // damaged store.
    EXPECT_TRUE(fs::is_directory(mDir / "folder.db"));
    EXPECT_EQ(ReadBytes(Store("plain")), "x");
    EXPECT_TRUE(CorruptCopies().empty());
}

TEST_F(PlayerPrefsTest, OpenMergesPendingDeleteAllOverTheLoadedStore) {
    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    PlayerPrefs::SetInt("old", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    // Made while no store is open, so the deletion has to be remembered and applied to rows that
    // are loaded later. The int set after it must survive that deletion.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("new", 2);
    ASSERT_TRUE(PlayerPrefs::Open(Store()));
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    EXPECT_EQ(PlayerPrefs::GetInt("new"), 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen(Store());
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    EXPECT_EQ(PlayerPrefs::GetInt("new"), 2);
}

// Ties the second value to the counter, so a mismatch reveals a torn save. The length varies from
// save to save: 100 % 97 = 3 gives "saved-100###".
std::string Mirror(int i) { return "saved-" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), '#'); }

// A child saves an increasing counter and reports each value once Save has returned; the parent kills it
// at a random moment. The store must always open and hold the last reported value or the one after it,
// with the second key of the same transaction matching (never a torn save).
TEST_F(PlayerPrefsTest, SigkillDuringSavesLeavesTheLastSavedOrTheNextValue) {
    constexpr int kSaves = 500;
    constexpr int kRounds = 8;
    std::mt19937 rng(20261223);
    for (int round = 0; round < kRounds; ++round) {
        // A value of 0 skips the wait for reports, so the kill may come before the store exists.
        // The extra delay of up to 1.5 ms moves the kill to different points within a save.
        const int killAfter = std::uniform_int_distribution<int>(0, kSaves - 1)(rng);
        const int extraMicros = std::uniform_int_distribution<int>(0, 1500)(rng);
        SCOPED_TRACE("round " + std::to_string(round) + ", kill after " + std::to_string(killAfter) + " + " +
                     std::to_string(extraMicros) + " us");
        const std::string path = Store("crash-" + std::to_string(round) + ".db");
        // Each process closes the end it does not use. If the parent kept the write end open, its
        // reads would wait for ever once the child is gone instead of seeing the end of the pipe.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit on every path, so it does not run the rest of the tests
        // or flush output buffers copied from the parent. The codes 2, 3 and 4 tell which step
        // failed.
        if (pid == 0) {
            ::close(fds[0]);
            if (!PlayerPrefs::Open(path)) ::_exit(2);
            for (int i = 1; i <= kSaves; ++i) {
                PlayerPrefs::SetInt("counter", i);
                PlayerPrefs::SetString("mirror", Mirror(i));
                // Save comes before the report, so a number in the pipe is proof that its save had
                // already returned.
                if (!PlayerPrefs::Save()) ::_exit(3);
                if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        int last = 0;
        int value = 0;
        bool eof = false;
        while (last < killAfter) {
            const ssize_t n = ::read(fds[0], &value, sizeof value);
            if (n != static_cast<ssize_t>(sizeof value)) {
                eof = true;
                break;
            }
            last = value;
        }
        ::usleep(static_cast<useconds_t>(extraMicros));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Once the child is reaped no more reports can arrive. The read loop after this drains
        // those still in the pipe, so last becomes the newest value reported and not just the one
        // that ended the wait.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        while (!eof && ::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
        ::close(fds[0]);
        // A killed child has not exited normally, and one that finished all its saves first exits
        // with 0. Other codes mean that the child failed by itself.
        ASSERT_TRUE(!WIFEXITED(status) || WEXITSTATUS(status) == 0) << "child failed with " << WEXITSTATUS(status);

        mLines.clear();
        ASSERT_TRUE(PlayerPrefs::Open(path));
        EXPECT_EQ(Count(LogType::Error), 0);
        const int stored = PlayerPrefs::GetInt("counter", 0);
        // The kill can fall between a commit and its report: with 41 saved and 40 reported, 41 is
        // correct. Anything lower than last would be a lost save.
        EXPECT_TRUE(stored == last || stored == last + 1) << "stored " << stored << ", last reported " << last;
        EXPECT_EQ(PlayerPrefs::GetString("mirror"), stored == 0 ? std::string() : Mirror(stored));
        PlayerPrefs::Close();
    }
    // An interrupted save is ordinary recovery, so no store may have been set aside as damaged.
    EXPECT_TRUE(CorruptCopies().empty());
}

}  // namespace
