/*
 * Checks a log writer that queues messages and puts them into a file once a frame, using a real
 * folder in the system's temporary directory. A message reaches the writer and the fixture's own
 * listener alike, so the tests can compare the file with what was logged, including the writer's
 * own reports. Each check of the file needs a frame after the logging.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "debug/ReporterMessageReceiver.h"
#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"

namespace {

namespace fs = std::filesystem;
using brenlow::debug::ReporterMessageReceiver;

std::string Read(const std::string& path) {
    std::string text;
    engine::Files::ReadAll(path, text);
    return text;
}

class ReporterMessageReceiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineModules::ResetAll();
        engine::EngineModules::InstallAll();
        engine::Log::SetConsoleEnabled(false);
        // The process id in the name keeps test processes that run at the same time apart.
        // Clearing the folder first removes what an earlier process with the same id may have
        // left.
        folder = fs::temp_directory_path() / ("quarrow-output-log-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::Application::SetPersistentDataPath(folder.string());
        // Asked for after the data path is set, because the file's path is built from it.
        path = ReporterMessageReceiver::LogFilePath();
        mListener = engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });
    }
    void TearDown() override {
        engine::Log::RemoveListener(mListener);
        engine::EngineModules::ResetAll();
        // The owner's rights are given back first, since a folder without them could not be
        // emptied and removed.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }
    ReporterMessageReceiver* Make() { return engine::GameObject::Create("Reporter")->AddComponent<ReporterMessageReceiver>(); }
    // Counts messages that start with the prefix; the same words further inside a message do not
    // count.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    fs::path folder;
    std::string path;
    std::vector<std::string> lines;
    std::uint64_t mListener = 0;
};

// The first write of the process empties what an earlier process left; a burst of lines within one
// frame goes out in arrival order in that frame's one write; clearLogs removes the file.
TEST_F(ReporterMessageReceiverTest, TheFileHoldsThisProcessesLinesInOrder) {
    // Gives the first write something to replace, so that emptying the old file and appending to
    // it would read differently.
    ASSERT_TRUE(engine::Files::WriteAtomic(path, "from an earlier process\n"));
    EXPECT_EQ(path, folder.string() + "/output.log");
    ReporterMessageReceiver* reporter = Make();
    engine::Log::Info("first");
    engine::Log::Warning("second");
    engine::Log::Error("third");
    EXPECT_EQ(reporter->Queued(), 3u);
    EXPECT_EQ(Read(path), "from an earlier process\n") << "nothing is written before the frame";
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(reporter->Queued(), 0u);
    EXPECT_FALSE(reporter->IsFirstLog());
    EXPECT_EQ(Read(path), "first\nsecond\nthird\n");
    engine::Log::Info("fourth");
    // The second frame has nothing new to write, and the text must still hold the line once.
    engine::FrameLoop::RunFrames(2);
    EXPECT_EQ(Read(path), "first\nsecond\nthird\nfourth\n") << "later frames append";

    ReporterMessageReceiver::clearLogs();
    EXPECT_FALSE(fs::exists(path));
    ReporterMessageReceiver::clearLogs();  // nothing there: nothing happens

    // The file was removed above, so a writer that was still listening would show itself by
    // creating it again.
    engine::Destroy(reporter->GetGameObject());
    engine::FrameLoop::RunFrames(1);
    engine::Log::Info("after the writer went");
    engine::FrameLoop::RunFrames(1);
    EXPECT_FALSE(fs::exists(path)) << "the listener left with its writer";
}

// A file that cannot be written costs one error line, not one a frame, and no growing queue; once it
// can be written again the writer says so, and a later failure is reported again.
TEST_F(ReporterMessageReceiverTest, AFailedWriteIsReportedOnce) {
    ReporterMessageReceiver* reporter = Make();
    // A folder with the file's name makes the write fail without touching access rights.
    fs::create_directory(path);  // a folder where the file should be
    // 20 frames with a line each mean 20 chances to fail, against one expected report.
    for (int i = 0; i < 20; ++i) {
        engine::Log::Info("line " + std::to_string(i));
        engine::FrameLoop::RunFrames(1);
    }
    EXPECT_EQ(Count("[ReporterMessageReceiver] output.log cannot be written"), 1);
    EXPECT_LE(reporter->Queued(), 1u) << "unwritable lines are dropped";
    // No write has succeeded yet, so the first one that does still counts as the first of the
    // process.
    EXPECT_TRUE(reporter->IsFirstLog());

    // Removes the empty folder, which makes the path writable again.
    fs::remove(path);
    engine::Log::Info("back");
    engine::FrameLoop::RunFrames(2);
    EXPECT_EQ(Count("[ReporterMessageReceiver] output.log is written again"), 1);
    const std::string text = Read(path);
    EXPECT_NE(text.find("back\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("line 3"), std::string::npos) << "lines of the failed frames are not kept";

    fs::remove(path);
    fs::create_directory(path);
    engine::Log::Info("again");
    engine::FrameLoop::RunFrames(3);
    // One report from the first failure and one from this one: the successful write in between
    // made the writer ready to report again.
    EXPECT_EQ(Count("[ReporterMessageReceiver] output.log cannot be written"), 2);
}

}  // namespace
