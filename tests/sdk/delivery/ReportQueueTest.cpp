/*
 * Checks a bounded queue, kept in a SQLite file, that holds numbered reports until they are known
 * to be delivered. Open receives the bound and the highest delivered number, and hands back the
 * reports still to be sent; Add gives out the next number and RemoveThrough forgets everything up
 * to one. The tests close and reopen the same path to see what survives, including after a child
 * process dies with its queue open. The text frames of the hand-over are tested separately, on
 * plain strings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "sdk/delivery/ReportQueue.h"
#include "support/ChildProcess.h"

using sdk::ReportQueue;
namespace fs = std::filesystem;

namespace {

class ReportQueueTest : public ::testing::Test {
protected:
    // The folder is removed but not created, so a successful Open in these tests also shows that
    // the queue creates the missing folder.
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        mListener = engine::Log::AddListener(
            [this](const std::string& m, const std::string&, engine::LogType) { mLog.push_back(m); });
        mDir = fs::temp_directory_path() /
               ("quarrow_queue_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(mDir);
        mPath = (mDir / "queue.sqlite").string();
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to be gone before the fixture is
        // destroyed.
        engine::Log::RemoveListener(mListener);
        engine::Log::SetConsoleEnabled(true);
        fs::remove_all(mDir);
    }
    std::vector<std::string> Bodies(const std::vector<ReportQueue::Report>& reports) const {
        std::vector<std::string> out;
        // Joins number and body, so that one comparison covers both as well as the order: report 4
        // with body "e" becomes "4:e".
        for (const auto& r : reports) out.push_back(std::to_string(r.Seq) + ":" + r.Body);
        return out;
    }

    fs::path mDir;
    std::string mPath;
    std::vector<std::string> mLog;
    std::uint64_t mListener = 0;
};

TEST_F(ReportQueueTest, KeepsReportsInOrderAcrossReopeningAndNeverReusesANumber) {
    std::vector<ReportQueue::Report> left;
    {
        ReportQueue queue("t");
        ASSERT_TRUE(queue.Open(mPath, 10, 0, left));
        EXPECT_TRUE(left.empty());
        EXPECT_EQ(queue.Add("a"), 1);
        EXPECT_EQ(queue.Add("b"), 2);
        // The explicit length keeps the null byte in the body; a plain literal would end at "c".
        EXPECT_EQ(queue.Add(std::string("c\0d", 3)), 3);
        EXPECT_TRUE(queue.RemoveThrough(3));
        EXPECT_EQ(queue.Count(), 0u);
        EXPECT_EQ(queue.Add("e"), 4) << "the highest number is not given again after it was removed";
    }
    // The block above has destroyed the first queue, which releases the file; an open queue would
    // make this Open fail.
    ReportQueue queue("t");
    ASSERT_TRUE(queue.Open(mPath, 10, 0, left));
    EXPECT_EQ(Bodies(left), (std::vector<std::string>{"4:e"}));
    EXPECT_EQ(queue.Count(), 1u);
}

TEST_F(ReportQueueTest, ForgetsWhatWasDeliveredAndNumbersOnAboveIt) {
    std::vector<ReportQueue::Report> left;
    {
        ReportQueue queue("t");
        ASSERT_TRUE(queue.Open(mPath, 10, 0, left));
        for (const char* body : {"a", "b", "c"}) queue.Add(body);
    }
    {
        ReportQueue queue("t");
        // The caller says that 2 is delivered, so reports 1 and 2 are dropped although the file
        // still holds all three.
        ASSERT_TRUE(queue.Open(mPath, 10, 2, left));
        EXPECT_EQ(Bodies(left), (std::vector<std::string>{"3:c"}));
    }
    // A queue newer than the outbox (the old one was lost) still numbers above what was delivered.
    fs::remove(mPath);
    ReportQueue queue("t");
    // The vector still holds "3:c" from the block above, so this also checks that Open replaces
    // the old contents.
    ASSERT_TRUE(queue.Open(mPath, 10, 57, left));
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(queue.Add("x"), 58);
}

// With a bound of 3, adding report 4 drops 1, adding 5 drops 2 and adding 6 drops 3. Add passes
// the dropped number out through its second argument, where 0 means that nothing was dropped.
TEST_F(ReportQueueTest, AFullQueueDropsTheOldestWithOneWarning) {
    std::vector<ReportQueue::Report> left;
    ReportQueue queue("t");
    ASSERT_TRUE(queue.Open(mPath, 3, 0, left));
    std::vector<std::int64_t> dropped;
    for (int i = 0; i < 6; ++i) {
        std::int64_t d = 0;
        EXPECT_EQ(queue.Add(std::to_string(i), &d), i + 1);
        dropped.push_back(d);
    }
    EXPECT_EQ(dropped, (std::vector<std::int64_t>{0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(queue.Count(), 3u);
    int warnings = 0;
    for (const auto& line : mLog) warnings += line.find("the oldest reports are dropped") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    queue.Close();
    ASSERT_TRUE(queue.Open(mPath, 2, 0, left)) << "a smaller bound drops the surplus at once";
    // Bodies count from 0 and numbers from 1, so the two newest reports read "5:4" and "6:5".
    EXPECT_EQ(Bodies(left), (std::vector<std::string>{"5:4", "6:5"}));
}

TEST_F(ReportQueueTest, ADamagedOrForeignFileIsSetAsideAndALinkIsNotFollowed) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path, const std::string& dir);
    };
    const std::vector<Case> cases = {
        {"not a database", [](const std::string& p, const std::string&) { engine::Files::WriteAtomic(p, std::string(4096, 'z')); }},
        {"a link", [](const std::string& p, const std::string& d) { fs::create_symlink(d + "/target", p); }},
        {"a folder", [](const std::string& p, const std::string&) { fs::create_directories(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case in an empty folder, so the file set aside gets the suffix 1 in each
        // round.
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        ASSERT_TRUE(engine::Files::WriteAtomic((mDir / "target").string(), "precious"));
        c.make(mPath, mDir.string());
        std::vector<ReportQueue::Report> left;
        ReportQueue queue("t");
        ASSERT_TRUE(queue.Open(mPath, 10, 0, left));
        EXPECT_EQ(queue.Add("a"), 1);
        // symlink_status looks at the link itself, so the check concerns the renamed entry
        // whatever it points to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(mPath + ".corrupt-1")));
        std::string text;
        ASSERT_TRUE(engine::Files::ReadAll((mDir / "target").string(), text));
        EXPECT_EQ(text, "precious");
    }
}

TEST_F(ReportQueueTest, WhatADeadProcessHandedOverIsTakenOverOnce) {
    // The body runs in another process, so nothing it changes in memory comes back here; the
    // parent sees its work through the files alone.
    ASSERT_TRUE(quarrow::test::ChildProcess::RunDying([this] {
        auto* queue = new ReportQueue("t");  // never closed: the process dies with it
        std::vector<ReportQueue::Report> none;
        if (!queue->Open(mPath, 10, 0, none)) ::_exit(1);
        for (const char* body : {"a", "b\nwith a line feed", "c"}) queue->Add(body);
        queue->RemoveThrough(1);  // delivered; whether this reaches the file before the death does not matter
    }));
    std::vector<ReportQueue::Report> left;
    {
        ReportQueue queue("t");
        ASSERT_TRUE(queue.Open(mPath, 10, 1, left));  // the outbox says: through 1
        EXPECT_EQ(Bodies(left), (std::vector<std::string>{"2:b\nwith a line feed", "3:c"}));
        EXPECT_EQ(queue.Add("d"), 4);
    }
    // Opens a second time with the same delivered number. Had the first Open left the dead
    // process's hand-over in place, reports 2 and 3 would turn up twice.
    ReportQueue queue("t");
    ASSERT_TRUE(queue.Open(mPath, 10, 1, left));
    EXPECT_EQ(Bodies(left), (std::vector<std::string>{"2:b\nwith a line feed", "3:c", "4:d"})) << "nothing doubled";
}

TEST(ReportQueueHandoverTest, ReadsWholeFramesUpToTheFirstTornOrMalformedOne) {
    std::string two;
    ReportQueue::AppendFrame(two, 1, "a");
    ReportQueue::AppendFrame(two, 2, std::string("b\0\n", 3));
    struct Case {
        const char* name;
        std::string text;
        std::size_t reports;
        bool clean;
    };
    // A frame is the number, a tab, the body's size in bytes, a line feed, the body and a closing
    // line feed. The size lets a body contain line feeds and null bytes. In "3\t1\nxy" the
    // one-byte body is "x" and a "y" stands where the line feed belongs, so reading stops after
    // the two good frames. Reading does not resume past a bad frame: "x\t1\na\n" in front of two
    // good ones yields none.
    const std::vector<Case> cases = {
        {"empty", "", 0, true},
        {"two frames", two, 2, true},
        {"torn body", two + "3\t10\nabc", 2, false},
        {"torn header", two + "3\t1", 2, false},
        {"missing line feed after the body", two + "3\t1\nxy", 2, false},
        {"a size past the end", "1\t99999999999\nab\n", 0, false},
        {"a negative size", "1\t-1\n\n", 0, false},
        {"sequence zero", "0\t1\na\n", 0, false},
        {"not a number", "x\t1\na\n" + two, 0, false},
        {"an overlong number", std::string(30, '9') + "\t1\na\n", 0, false},
        {"a leading zero", "01\t1\na\n", 0, false},
        {"a size with a leading zero", "1\t01\na\n", 0, false},
        {"an empty body", "1\t0\n\n", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected value, so the check fails if the parser leaves
        // the flag untouched.
        bool clean = !c.clean;
        const auto reports = ReportQueue::ParseHandover(c.text, &clean);
        EXPECT_EQ(reports.size(), c.reports);
        EXPECT_EQ(clean, c.clean);
    }
    const auto reports = ReportQueue::ParseHandover(two);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].Seq, 2);
    EXPECT_EQ(reports[1].Body, std::string("b\0\n", 3));
}

TEST_F(ReportQueueTest, AQueueIsOpenInOnePlaceAtATime) {
    std::vector<ReportQueue::Report> left;
    ReportQueue first("a");
    ASSERT_TRUE(first.Open(mPath, 10, 0, left));
    EXPECT_EQ(first.Add("x"), 1);
    ReportQueue second("b");
    EXPECT_FALSE(second.Open(mPath, 10, 0, left)) << "it would take over the first one's hand-over";
    EXPECT_EQ(first.Add("y"), 2);
    // Closing frees the file for the second queue, which then receives both reports, "x" and "y".
    first.Close();
    ASSERT_TRUE(second.Open(mPath, 10, 0, left));
    EXPECT_EQ(left.size(), 2u);
}

TEST_F(ReportQueueTest, AClosedQueueKeepsNothing) {
    ReportQueue queue("t");
    // Zero stands for "not kept"; it cannot be mistaken for a report, because numbering starts at
    // 1.
    EXPECT_EQ(queue.Add("a"), 0);
    EXPECT_FALSE(queue.RemoveThrough(1));
    // A file where the folder should be.
    fs::create_directories(mDir);
    ASSERT_TRUE(engine::Files::WriteAtomic((mDir / "file").string(), "x"));
    std::vector<ReportQueue::Report> left;
    // The parent of this path is a regular file, so no folder can be made there and Open has to
    // fail. The queue then behaves like one that was never opened.
    EXPECT_FALSE(queue.Open((mDir / "file" / "q.sqlite").string(), 10, 0, left));
    EXPECT_EQ(queue.Add("a"), 0);
}

}  // namespace
