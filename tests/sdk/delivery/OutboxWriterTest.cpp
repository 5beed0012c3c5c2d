/*
 * Checks an append-only file of JSON lines that doubles as the record of what was delivered: the
 * highest sequence number in its complete lines tells a restarted program where to go on. The
 * tests append batches through a writer, then read the raw bytes back and ask the static lookups
 * for the last number. They cover torn lines, rotation into one older file, oversized records and
 * paths that hold something other than a regular file. Each fixture test works in a folder named
 * after itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/io/Files.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "sdk/delivery/OutboxWriter.h"

using sdk::OutboxWriter;
namespace fs = std::filesystem;

namespace {

class OutboxWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        mDir = fs::temp_directory_path() /
               ("quarrow_outbox_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted earlier run may have left, since a leftover outbox would change
        // both the bytes and the last number.
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        mPath = (mDir / "outbox.jsonl").string();
    }
    void TearDown() override {
        engine::Log::SetConsoleEnabled(true);
        fs::remove_all(mDir);
    }
    // The fixed text takes 40 bytes, so a record is 40 + pad + the digits of seq: Record(41, 40)
    // is 82 bytes long, line feed included.
    static std::string Record(int seq, std::size_t pad = 0) {
        return R"({"call":"report_event","pad":")" + std::string(pad, 'x') + R"(","seq":)" + std::to_string(seq) + "}\n";
    }
    static std::string Read(const std::string& path) {
        std::string text;
        engine::Files::ReadAll(path, text);
        return text;
    }

    fs::path mDir;
    std::string mPath;
};

TEST(OutboxWriterLastSequenceTest, FindsTheLastCompleteNumberedRecord) {
    struct Case {
        const char* name;
        std::string text;
        std::int64_t seq;
    };
    // A number counts when its line ends in a line feed, parses as an object and has a positive
    // integer seq at the top level. With "{\"seq\":4}\n{\"seq\":5" the 5 lacks its line feed, so
    // the answer is 4. Zero means that no number was found.
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"one record", "{\"seq\":4}\n", 4},
        {"unnumbered lines after the last number", "{\"seq\":4}\n{\"call\":\"pause_session\"}\n{\"call\":\"x\"}\n", 4},
        {"a torn last line is not delivered", "{\"seq\":4}\n{\"seq\":5", 4},
        {"a torn line in the middle", "{\"seq\":4}\n{\"seq\":5,\"par\n{\"seq\":6}\n", 6},
        {"garbage and blank lines", "\n\n\x01\x02\n{\"seq\":\"7\"}\n{\"seq\":-3}\n[1,2]\n", 0},
        {"no line feed at all", "{\"seq\":9}", 0},
        {"the member elsewhere in the text", "{\"params\":{\"note\":\"\\\"seq\\\"\"}}\n", 0},
        {"a nested seq does not count", "{\"params\":{\"seq\":3}}\n", 0},
        {"a huge number", "{\"seq\":9223372036854775807}\n", 9223372036854775807},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutboxWriter::LastSequenceIn(c.text), c.seq);
    }
}

TEST_F(OutboxWriterTest, EveryRecordStartsOnAFreshLineAfterATornOne) {
    ASSERT_TRUE(engine::Files::WriteAtomic(mPath, "{\"seq\":1}\n{\"seq\":2,\"cut"));
    OutboxWriter writer(mPath);
    ASSERT_TRUE(writer.Append(Record(3)));
    ASSERT_TRUE(writer.Append(Record(4)));
    // The writer closes the torn line with one line feed before record 3; without it record 3
    // would be glued to the fragment and lost with it.
    EXPECT_EQ(Read(mPath), "{\"seq\":1}\n{\"seq\":2,\"cut\n" + Record(3) + Record(4));
    EXPECT_EQ(OutboxWriter::LastSequence(mPath), 4);
}

TEST_F(OutboxWriterTest, RotatesIntoTwoFilesThatStayWithinTheBound) {
    constexpr std::int64_t kMax = 1000;
    OutboxWriter writer(mPath, kMax);
    std::string batch;
    // About 3,270 bytes in one batch against a bound of 1,000, so a single Append has to rotate
    // several times.
    for (int seq = 1; seq <= 40; ++seq) batch += Record(seq, 40);  // about 80 bytes each
    ASSERT_TRUE(writer.Append(batch));
    ASSERT_TRUE(writer.Append(Record(41, 40)));
    const std::string current = Read(mPath), previous = Read(OutboxWriter::PreviousPath(mPath));
    EXPECT_LE(static_cast<std::int64_t>(current.size()), kMax);
    EXPECT_LE(static_cast<std::int64_t>(previous.size()), kMax);
    EXPECT_FALSE(previous.empty());
    EXPECT_FALSE(fs::exists(mPath + ".2")) << "only two files are kept";
    // Whole records only, in order, none lost across the last rotation.
    EXPECT_EQ(previous.back(), '\n');
    EXPECT_EQ(current.back(), '\n');
    EXPECT_EQ(OutboxWriter::LastSequenceIn(current), 41);
    const auto firstOfCurrent = engine::JsonRecord::Parse(current.substr(0, current.find('\n')));
    ASSERT_TRUE(firstOfCurrent);
    // The older file has to end exactly where the current one begins; a gap here would mean that a
    // record was lost in the rotation.
    EXPECT_EQ((*firstOfCurrent)["seq"].get<int>(), OutboxWriter::LastSequenceIn(previous) + 1);

    // Right after a rotation the number is found in the older file.
    OutboxWriter fresh((mDir / "b.jsonl").string(), kMax);
    // 941 bytes, and the unnumbered line after it has 934. Both exceed 1,000 together, so the
    // second append moves number 7 into the older file.
    ASSERT_TRUE(fresh.Append(Record(7, 900)));
    ASSERT_TRUE(fresh.Append("{\"call\":\"pause_session\",\"pad\":\"" + std::string(900, 'y') + "\"}\n"));
    EXPECT_EQ(OutboxWriter::LastSequence((mDir / "b.jsonl").string()), 7);
}

TEST_F(OutboxWriterTest, ARecordLongerThanTheBoundIsLeftOutWithOneLine) {
    std::vector<std::string> log;
    const auto listener = engine::Log::AddListener(
        [&log](const std::string& m, const std::string&, engine::LogType) { log.push_back(m); });
    OutboxWriter writer(mPath, 200);
    EXPECT_TRUE(writer.Append(Record(1) + Record(2, 500) + Record(3)));
    // The listener holds a reference to the local log, so it must go before the function returns.
    // An ASSERT above this line could return early and skip the removal.
    engine::Log::RemoveListener(listener);
    EXPECT_EQ(Read(mPath), Record(1) + Record(3));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("longer than 200"), std::string::npos);
}

TEST_F(OutboxWriterTest, ALinkOrAFifoInItsPlaceIsRefusedAtOnce) {
    const std::string target = (mDir / "target").string();
    ASSERT_TRUE(engine::Files::WriteAtomic(target, "keep"));
    for (const char* kind : {"link", "fifo", "folder"}) {
        SCOPED_TRACE(kind);
        // Removes a link itself and not what it points to, so the target lives through the rounds
        // for the last check.
        fs::remove_all(mPath);
        const std::string k = kind;
        if (k == "link") fs::create_symlink(target, mPath);
        if (k == "fifo") {
            ASSERT_EQ(::mkfifo(mPath.c_str(), 0600), 0);
        }
        if (k == "folder") fs::create_directories(mPath);
        OutboxWriter writer(mPath);
        EXPECT_FALSE(writer.Append(Record(1)));
        EXPECT_TRUE(writer.Unavailable());
        EXPECT_FALSE(writer.Append(Record(2)));
        EXPECT_EQ(OutboxWriter::LastSequence(mPath), 0);
    }
    EXPECT_EQ(Read(target), "keep");
}

}  // namespace
