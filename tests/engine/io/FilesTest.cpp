/*
 * Exercises Files against the real file system: queries, listing, deletion, whole-file reads,
 * atomic replacement and the link rules below a data folder. Each test works in a temporary
 * directory of its own, and a log listener counts error messages, so a test can check both that a
 * call failed and how many errors it logged. Two tests fork a child, one to make a write fail
 * part-way and one to kill it at a random moment, and the parent then inspects what is left on
 * disk. The data folder is set through a static call and is not fixture state, so the test that
 * sets it also sets it back.
 */
#include "engine/io/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/log/Log.h"

namespace fs = std::filesystem;
using engine::Files;
using engine::Log;
using engine::LogType;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        // The listener captures this, so TearDown has to remove it before the fixture object goes
        // away.
        mListener = Log::AddListener([this](const std::string&, const std::string&, LogType type) {
            mErrors += type == LogType::Error ? 1 : 0;
        });
        // The process id and the test name together keep test processes running at the same time
        // out of each other's directories.
        mDir = fs::temp_directory_path() /
               ("quarrow-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a directory with the same name, and the
        // listing checks need an empty one.
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override {
        Log::RemoveListener(mListener);
        Log::SetConsoleEnabled(true);
        fs::remove_all(mDir);
    }
    std::string P(const std::string& rel) const { return (mDir / rel).string(); }

    fs::path mDir;
    std::uint64_t mListener = 0;
    // Errors logged since the last reset. Tests set it to 0 before a call when they want that
    // call's count alone.
    int mErrors = 0;
};

// Goes through a plain stream so that test setup does not depend on the code under test. The
// temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the function returns.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Read(const std::string& path) {
    std::string out;
    EXPECT_TRUE(Files::ReadAll(path, out)) << path;
    return out;
}

TEST_F(FilesTest, QueriesTellFilesFoldersAndMissingPathsApart) {
    ASSERT_TRUE(Files::CreateDirectories(P("a/b/c")));
    ASSERT_TRUE(Files::CreateDirectories(P("a/b/c"))) << "existing folder is fine";
    Write(P("a/file.txt"), "12345");
    fs::create_symlink(P("a/file.txt"), P("a/link"));
    struct Case {
        std::string path;
        bool exists, isFile, isDir;
        std::int64_t size;
    };
    // The link row expects the answers of its target, including the 5 bytes of "12345". A size of
    // -1 also stands for "logs one error", which applies to the folder as well as to the missing
    // path.
    const std::vector<Case> cases = {
        {P("a/b/c"), true, false, true, -1},
        {P("a/file.txt"), true, true, false, 5},
        {P("a/link"), true, true, false, 5},
        {P("missing"), false, false, false, -1},
        {"", false, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Files::Exists(c.path), c.exists);
        EXPECT_EQ(Files::IsFile(c.path), c.isFile);
        EXPECT_EQ(Files::IsDirectory(c.path), c.isDir);
        mErrors = 0;
        EXPECT_EQ(Files::FileSize(c.path), c.size);
        EXPECT_EQ(mErrors, c.size < 0 ? 1 : 0);
    }
    mErrors = 0;
    // A regular file blocks the path both times, once as a parent and once as the folder itself,
    // and each call logs one error.
    EXPECT_FALSE(Files::CreateDirectories(P("a/file.txt/sub")));
    EXPECT_FALSE(Files::CreateDirectories(P("a/file.txt")));
    EXPECT_EQ(mErrors, 2);
}

TEST_F(FilesTest, ListGivesSortedNamesAndDeleteRemovesFilesAndTrees) {
    for (const char* name : {"b", "a.txt", "C", ".hidden", "a"}) Write(P(name), name);
    ASSERT_TRUE(Files::CreateDirectories(P("tree/x/y")));
    Write(P("tree/x/y/z"), "deep");
    // The order is by byte value, not alphabetical: '.' (46) comes before 'C' (67), which comes
    // before 'a' (97). A name that is a prefix of another comes first, so "a" precedes "a.txt".
    EXPECT_EQ(Files::List(mDir.string()), (std::vector<std::string>{".hidden", "C", "a", "a.txt", "b", "tree"}));
    EXPECT_TRUE(Files::List(P("tree/x/y/z")).empty());
    EXPECT_TRUE(Files::List(P("missing")).empty());
    EXPECT_EQ(mErrors, 2);

    struct Case {
        const char* what;
        bool tree;
        std::string path;
        bool ok;
        bool goneAfter;
    };
    // The rows run in order and build on each other: "absent file" relies on the first row having
    // deleted b, and "absent tree" on the row before it. Deleting something already absent counts
    // as success, while using the call for the wrong kind of entry fails and leaves the entry in
    // place.
    const std::vector<Case> cases = {
        {"file", false, P("b"), true, true},
        {"absent file", false, P("b"), true, true},
        {"folder with Delete", false, P("tree"), false, false},
        {"file with DeleteTree", true, P("a"), false, false},
        {"folder tree", true, P("tree"), true, true},
        {"absent tree", true, P("tree"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mErrors = 0;
        EXPECT_EQ(c.tree ? Files::DeleteTree(c.path) : Files::Delete(c.path), c.ok);
        EXPECT_EQ(mErrors, c.ok ? 0 : 1);
        EXPECT_EQ(!Files::Exists(c.path), c.goneAfter);
    }
    EXPECT_EQ(Files::List(mDir.string()), (std::vector<std::string>{".hidden", "C", "a", "a.txt"}));
}

TEST_F(FilesTest, WriteAtomicReplacesContentAndLeavesNoTemporary) {
    std::mt19937 rng(5);
    std::string binary(5 * 1024 * 1024 + 3, '\0');
    for (char& ch : binary) ch = static_cast<char>(rng());
    // Every row overwrites the same file, so "shorter again" would expose leftover bytes from the
    // 5 MiB row before it. The nul row passes its length of 5 because a plain literal would end at
    // the first nul and give just "a".
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"small", "hello"},
        {"empty", ""},
        {"with nul bytes", std::string("a\0b\0c", 5)},
        {"large binary", binary},
        {"shorter again", "x"},
    };
    const std::string path = P("save.json");
    for (const auto& [what, data] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(Files::WriteAtomic(path, data));
        // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
        EXPECT_TRUE(Read(path) == data);
        EXPECT_EQ(Files::FileSize(path), static_cast<std::int64_t>(data.size()));
        EXPECT_EQ(Files::List(mDir.string()), std::vector<std::string>{"save.json"});
    }
    EXPECT_EQ(mErrors, 0);
    // Replacing a file must carry its permissions over, so a file readable by its owner alone does
    // not become readable by others.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(Files::WriteAtomic(path, "private"));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FilesTest, FailedWriteAtomicKeepsTheOldFileAndRemovesTheTemporary) {
    Write(P("keep.txt"), "old content");
    ASSERT_TRUE(Files::CreateDirectories(P("folder/inner")));
    struct Case {
        const char* what;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"missing folder", P("nowhere/file.txt")},
        {"target is a folder", P("folder")},
        {"no file name", P("folder/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mErrors = 0;
        EXPECT_FALSE(Files::WriteAtomic(c.path, "new"));
        EXPECT_EQ(mErrors, 1);
    }
    EXPECT_TRUE(Files::IsDirectory(P("folder/inner")));
    EXPECT_FALSE(Files::Exists(P("nowhere")));

    // A write that fails part-way (the file size limit stops it) in a child process.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default SIGXFSZ would kill the child at the limit. Ignored, it lets the write call
        // fail with an error that WriteAtomic has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit is 65536 bytes and the payload 1048576, so the write cannot complete. It is
        // set in the child alone, and _exit then leaves without running the parent's test
        // teardown. Exit code 0 means that WriteAtomic returned false.
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(Files::WriteAtomic(P("keep.txt"), std::string(1024 * 1024, 'n')) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write reports false";
    EXPECT_EQ(Read(P("keep.txt")), "old content");
    EXPECT_EQ(Files::List(mDir.string()), (std::vector<std::string>{"folder", "keep.txt"}));
}

TEST_F(FilesTest, ReadAllFailsOnMissingFilesAndFolders) {
    for (const std::string& path : {P("missing"), mDir.string()}) {
        SCOPED_TRACE(path);
        // Starts non-empty to show that a failed read clears the output instead of leaving old
        // content in it.
        std::string out = "stale";
        mErrors = 0;
        EXPECT_FALSE(Files::ReadAll(path, out));
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(mErrors, 1);
    }
}

// Each generation's payload describes itself: a header with its number and length, then a pattern
// derived from the number, so a torn or mixed file is recognised.
std::string Payload(std::uint32_t generation) {
    // The length changes with the generation, so consecutive files differ in size as well as in
    // content. Generation 7 gives (1 + 2) * 1048576 + 7 = 3145735 bytes.
    const std::uint64_t size = (1 + generation % 5) * 1024 * 1024 + generation;
    std::string data(size, '\0');
    std::memcpy(data.data(), "QWRT", 4);
    std::memcpy(data.data() + 4, &generation, sizeof generation);
    std::memcpy(data.data() + 8, &size, sizeof size);
    // The first 16 bytes are the header: 4 of tag, 4 of generation and 8 of size. For generation 2
    // the byte at 16 is (262 + 112) & 0xff = 118.
    for (std::size_t i = 16; i < size; ++i) data[i] = static_cast<char>((generation * 131 + i * 7) & 0xff);
    return data;
}

// Returns the generation of a complete payload, or -1 if the content is not one.
long long GenerationOf(const std::string& data) {
    // The length test comes first so that the header reads below stay inside the data.
    if (data.size() < 16 || std::memcmp(data.data(), "QWRT", 4) != 0) return -1;
    std::uint32_t generation = 0;
    std::memcpy(&generation, data.data() + 4, sizeof generation);
    return data == Payload(generation) ? generation : -1;
}

TEST_F(FilesTest, SigkillDuringWriteAtomicLeavesOldOrCompleteNewContent) {
    constexpr int kRounds = 10;
    std::mt19937 rng(314159);
    const std::string path = P("level.bin");
    int lastSeen = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int delayMicros = std::uniform_int_distribution<int>(0, 120000)(rng);
        SCOPED_TRACE("round " + std::to_string(round) + ", kill after " + std::to_string(delayMicros) + " us");
        // Numbering continues from the generation found on disk, so a later round never writes an
        // older number over a newer one.
        const std::uint32_t first = static_cast<std::uint32_t>(lastSeen + 1);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // The child reports a generation only after its write has returned. A kill between the
            // two steps therefore leaves the file one generation ahead of the last report.
            for (std::uint32_t g = first;; ++g) {
                if (!Files::WriteAtomic(path, Payload(g))) ::_exit(3);
                if (::write(fds[1], &g, sizeof g) != static_cast<ssize_t>(sizeof g)) ::_exit(4);
            }
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(delayMicros));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Exit code 3 means that a write failed and 4 that a report did. Either would end the
        // child before the kill and make the round meaningless.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped on its own with " << WEXITSTATUS(status);
        std::uint32_t reported = 0;
        // Reports already in the pipe survive the child. The loop ends because both write ends are
        // closed by now, the parent's explicitly and the child's by its death. With no report at
        // all, the previous round's generation stands.
        long long last = lastSeen;
        while (::read(fds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported)) last = reported;
        ::close(fds[0]);

        // No file is acceptable only while no write has ever completed, in this round or an
        // earlier one.
        if (!Files::Exists(path)) {
            EXPECT_EQ(last, 0) << "the file vanished after a completed write";
            continue;
        }
        const long long found = GenerationOf(Read(path));
        ASSERT_GE(found, 0) << "torn or mixed file under the final name";
        // If generation 5 was reported and the kill came after 6 was in place but before its
        // report, last is 5 and found is 6, which is valid.
        EXPECT_TRUE(found == last || found == last + 1) << "found " << found << ", last reported " << last;
        lastSeen = static_cast<int>(found);
        // Whatever else the kill left behind is a temporary beside the file, never under its name.
        for (const std::string& name : Files::List(mDir.string())) {
            if (name != "level.bin") {
                // Searching backwards from position 0 can match only at the start of the name, so
                // this is a prefix test.
                EXPECT_EQ(name.rfind(".level.bin.tmp-", 0), 0u) << name;
            }
        }
    }
}

TEST_F(FilesTest, BelowTheDataFolderNoLinkIsFollowedAndOnlyRegularFilesAreOpened) {
    fs::create_directories(P("outside"));
    Write(P("outside/secret.txt"), "secret");
    fs::create_directories(P("data/real"));
    Write(P("data/real/file.txt"), "ours");
    fs::create_symlink(P("outside"), P("data/linked"));           // a folder that leads elsewhere
    fs::create_symlink(P("outside/secret.txt"), P("data/file.lnk"));  // a file that does
    ASSERT_EQ(::mkfifo(P("data/pipe").c_str(), 0600), 0);            // a file that would block
    Files::SetDataFolder(P("data"));

    std::string out;
    EXPECT_TRUE(Files::ReadAll(P("data/real/file.txt"), out));
    EXPECT_EQ(out, "ours");
    struct Case {
        const char* what;
        std::string path;
    };
    const std::vector<Case> refused = {
        {"through a folder link", P("data/linked/secret.txt")},
        {"a file link", P("data/file.lnk")},
        {"a FIFO (without waiting)", P("data/pipe")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        mErrors = 0;
        EXPECT_FALSE(Files::ReadAll(c.path, out));
        EXPECT_EQ(mErrors, 1);
        std::string why;
        // OpenRegular is checked directly as well: it returns a negative descriptor and puts the
        // reason in why.
        EXPECT_LT(Files::OpenRegular(c.path, O_RDONLY, why), 0);
        EXPECT_FALSE(why.empty());
    }
    EXPECT_FALSE(Files::WriteAtomic(P("data/linked/new.txt"), "x"));
    EXPECT_FALSE(Files::CreateDirectories(P("data/linked/deeper")));
    // Checked with std::filesystem, independently of Files, to show that the refused calls created
    // nothing behind the link.
    EXPECT_FALSE(fs::exists(P("outside/new.txt")));
    EXPECT_FALSE(fs::exists(P("outside/deeper")));
    // The result is the link itself, not the full path, even though nothing named x exists behind
    // it.
    EXPECT_EQ(Files::LinkOnTheWay(P("data/linked/x/y.txt")), P("data/linked"));
    EXPECT_EQ(Files::LinkOnTheWay(P("data/real/y.txt")), "");
    // Writing over a link replaces the link, never the file it points at.
    EXPECT_TRUE(Files::WriteAtomic(P("data/file.lnk"), "new"));
    EXPECT_EQ(Read(P("outside/secret.txt")), "secret");
    // Elsewhere links are followed as before, and the folder itself may be one.
    EXPECT_TRUE(Files::ReadAll(P("outside/secret.txt"), out));
    fs::create_symlink(P("data"), P("data-link"));
    Files::SetDataFolder(P("data-link"));
    EXPECT_TRUE(Files::ReadAll(P("data-link/real/file.txt"), out));
    // Once the setting is put back, the path refused above as "through a folder link" can be read
    // again.
    Files::SetDataFolder("");
    EXPECT_TRUE(Files::ReadAll(P("data/linked/secret.txt"), out));
}

}  // namespace
