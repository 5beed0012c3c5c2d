#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct sqlite3;

namespace sdk {

/// The local store in which an SDK stand-in keeps every report it accepted until the service has it,
/// as a real SDK does: one SQLite file in the persistent data folder, first in, first out, each
/// report with a sequence number that is never used twice. Add costs the caller one append to a
/// small hand-over file ("<path>.pending") and no wait for the disk: once it returns, the report
/// outlives the death of the process. A writer thread moves what was handed over into the SQLite
/// file in one synced transaction per wake-up and then empties the hand-over file; opening the
/// queue takes over whatever a dead process left in it. At most Capacity reports are kept: a full
/// queue drops its oldest report (one warning line per queue). Called from one thread (the game's
/// main thread); the writer thread has the database to itself while the queue is open.
class ReportQueue {
public:
    /// One stored report.
    struct Report {
        std::int64_t Seq = 0;  ///< sequence number, from 1, rising
        std::string Body;      ///< the report as its SDK wrote it
    };

    /// Reports kept at most.
    static constexpr std::size_t DefaultCapacity = 1000;

    /// A closed queue; `name` starts its log lines ("[ReportQueue:<name>]").
    explicit ReportQueue(std::string name);
    /// Closes the queue (what was handed over is written first).
    ~ReportQueue();
    ReportQueue(const ReportQueue&) = delete;
    ReportQueue& operator=(const ReportQueue&) = delete;

    /// Opens or creates the queue at `path`: takes over what a dead process left in the hand-over
    /// file, forgets every report numbered through `deliveredThrough` (the service got them before
    /// the last process died) and numbers every later report above it; `left` receives the reports
    /// still waiting, oldest first. A file that is not a queue or is damaged, and a link or anything
    /// but a regular file in the place of the queue's files, is set aside as "<file>.corrupt-<n>"
    /// (never followed) and a new queue begun. A queue is open in one place at a time (a second
    /// open of the same file, in this process or another, fails). False with one error line when no
    /// queue can be opened: the caller then holds its reports in memory only.
    bool Open(const std::string& path, std::size_t capacity, std::int64_t deliveredThrough, std::vector<Report>& left);
    /// True while the queue is open.
    bool IsOpen() const { return mHandoverFd >= 0; }
    /// Keeps one report: its sequence number once it is safe from a process death, or 0 (with one
    /// error line) when the queue is closed or the hand-over failed. When the queue is full its oldest
    /// report goes first and `dropped` (if given) receives that report's number, else 0.
    std::int64_t Add(std::string_view body, std::int64_t* dropped = nullptr);
    /// Forgets every report numbered up to `seq` (they reached the service).
    bool RemoveThrough(std::int64_t seq);
    /// Forgets one report.
    bool Remove(std::int64_t seq);
    /// Reports kept.
    std::size_t Count() const { return mLive.size(); }
    /// Waits until the writer thread has put everything handed over so far into the SQLite file.
    void Flush();
    /// The SQLite file.
    const std::string& Path() const { return mPath; }
    /// The hand-over file of a queue at `path`.
    static std::string HandoverPath(const std::string& path) { return path + ".pending"; }
    /// Closes the queue after writing what was handed over.
    void Close();

    /// The reports in hand-over text, in order, up to the first frame that is torn or malformed;
    /// `clean` (if given) tells whether the text ended exactly after a whole frame.
    static std::vector<Report> ParseHandover(std::string_view text, bool* clean = nullptr);
    /// One hand-over frame: "<seq>\t<byte count>\n<body>\n".
    static void AppendFrame(std::string& out, std::int64_t seq, std::string_view body);

private:
    struct Command {
        enum class Kind { Insert, RemoveThrough, RemoveOne };
        Kind What;
        std::int64_t Seq;
        std::string Body;
    };

    bool OpenDatabase(const std::string& path, std::int64_t deliveredThrough, std::vector<Report>& left,
                      std::string& error, bool& damaged);
    bool TakeOverHandover(std::string& error);
    void Post(Command command);
    void WriterLoop();
    bool Apply(const std::vector<Command>& commands, std::string& error);
    void CloseDatabase();

    std::string mName;
    std::string mPath;
    std::size_t mCapacity = DefaultCapacity;
    bool mWarnedFull = false;
    bool mWarnedAddFailed = false;
    std::deque<std::int64_t> mLive;  // numbers of the kept reports, oldest first
    std::int64_t mLastSeq = 0;
    std::string mFrame;
    int mHandoverFd = -1;
    std::int64_t mHandoverSize = 0;  // under mMutex once the writer runs
    sqlite3* mDb = nullptr;  // the writer thread's while the queue is open

    std::thread mWriter;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::vector<Command> mCommands;
    bool mBusy = false;
    bool mStop = false;
    bool mWriteFailed = false;
};

}  // namespace sdk
