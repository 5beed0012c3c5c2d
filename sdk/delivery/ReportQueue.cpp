/*
 * Stores reports in two stages: Add appends a frame to the hand-over file and queues a command,
 * and a writer thread applies the queued commands to SQLite in batches, emptying the hand-over
 * file once no command waits. Open replays leftover frames, drops what was delivered, loads the
 * remaining rows and starts the thread last. Close stops and joins that thread before the database
 * and the file are closed. While the thread runs, mMutex guards the commands, the flags and the
 * hand-over file's contents and size; mLive and mLastSeq belong to the calling thread.
 */
#include "sdk/delivery/ReportQueue.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/io/Files.h"
#include "engine/log/Log.h"

namespace sdk {

namespace fs = std::filesystem;

namespace {

// Marks the file as a report queue, so another database under the same name is set aside.
constexpr int kApplicationId = 0x53445251;
// Stored as user_version. OpenDatabase rejects a file with another number and Open then sets it
// aside, so raising this value gives up existing queues unless a conversion is added there.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 200;
// A failed write is tried again after this long.
constexpr auto kRetryAfter = std::chrono::seconds(1);
// The longest frame header: 19 digits, a tab, 19 digits, a line feed.
constexpr std::size_t kMaxHeader = 40;

// Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xff is 11, SQLITE_CORRUPT. Other failures, such as a busy or full disk, do not count as damage,
// so the file stays where it is.
bool IsDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The connection's message describes its latest call, so it is added only when that call's code is
// the one being described; otherwise the general text for the code has to do.
std::string Describe(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    if (db != nullptr && sqlite3_extended_errcode(db) == code) {
        const char* msg = sqlite3_errmsg(db);
        if (msg != nullptr && text != msg) text += std::string(" (") + msg + ")";
    }
    return text;
}

// Runs a fixed statement yielding at most one row; its first column as text in `out`.
int QueryOne(sqlite3* db, const char* sql, std::string& out) {
    // A statement without a row returns SQLITE_OK and leaves `out` empty, as does a NULL in the
    // first column.
    out.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        // The column pointer is valid only until the next step, so the text is copied before the
        // statement is run to its end.
        if (const unsigned char* text = sqlite3_column_text(stmt, 0))
            out.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// `error` is written only on failure. The message belongs to SQLite and is released with
// sqlite3_free, which accepts null.
int Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) error = msg != nullptr ? msg : Describe(db, rc);
    sqlite3_free(msg);
    return rc;
}

// Runs one statement with an integer (and optionally a text) bound; SQLITE_DONE when it ran.
int RunBound(sqlite3* db, const char* sql, std::int64_t value, const std::string* text = nullptr) {
    // Each stage runs only if the one before returned SQLITE_OK, so `rc` ends as the first failure
    // or the result of the step. Finalizing a null statement, after a failed prepare, does
    // nothing.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt, 1, value);
    // SQLITE_STATIC makes SQLite use the caller's bytes without a copy; they have to stay
    // unchanged until the statement is finalized below.
    if (rc == SQLITE_OK && text != nullptr)
        rc = sqlite3_bind_text(stmt, 2, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc;
}

// Moves whatever stands at `path` (and SQLite's side files when asked) to "<path>.corrupt-<n>".
bool SetAside(const std::string& path, bool withSideFiles, std::string& movedTo) {
    std::error_code ec;
    // Finds the first free number: with ".corrupt-1" taken the file goes to ".corrupt-2".
    // symlink_status looks at the name itself, so a link whose target is gone still counts as
    // taken.
    for (int n = 1; n < 100000; ++n) {
        movedTo = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(movedTo, ec))) break;
    }
    fs::rename(path, movedTo, ec);
    if (ec) return false;
    if (!withSideFiles) return true;
    // SQLite looks for these names beside the database. A log left behind would stand next to the
    // new, unrelated file that Open creates at the same path.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string side = path + suffix;
        if (fs::exists(fs::symlink_status(side, ec))) fs::rename(side, movedTo + suffix, ec);
    }
    return true;
}

// write may take only part of the data, so the loop goes on from where it stopped and retries
// after a signal. On false a part may already be in the file; Add cuts it off again.
bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A decimal number of 1 to 19 digits that fits an int64, written as the writer writes it (no sign,
// no leading zero), so a frame read back is byte for byte the frame written.
bool ParseCount(std::string_view text, std::int64_t& out) {
    if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0')) return false;
    // The end pointer test refuses "12a", and from_chars reports 9999999999999999999, which has 19
    // digits but exceeds an int64, through its error code.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && out >= 0;
}

}  // namespace

ReportQueue::ReportQueue(std::string name) : mName(std::move(name)) {}

ReportQueue::~ReportQueue() { Close(); }

// The byte count ahead of the body lets the body hold tabs and line feeds of its own. Number 7
// with body "ab" becomes "7\t2\nab\n"; the last line feed lets ParseHandover tell a finished frame
// from one cut short.
void ReportQueue::AppendFrame(std::string& out, std::int64_t seq, std::string_view body) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, seq);
    out.append(buf, r.ptr);
    out += '\t';
    r = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(body.size()));
    out.append(buf, r.ptr);
    out += '\n';
    out.append(body);
    out += '\n';
}

std::vector<ReportQueue::Report> ReportQueue::ParseHandover(std::string_view text, bool* clean) {
    std::vector<Report> reports;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Looking at no more than one header's length keeps a damaged file from being searched to
        // its end for a tab or line feed.
        const std::string_view head = text.substr(pos, kMaxHeader);
        const std::size_t tab = head.find('\t');
        const std::size_t feed = head.find('\n');
        std::int64_t seq = 0, size = 0;
        // The position tests come before the substr calls that rely on them: with the feed before
        // the tab, feed - tab - 1 would wrap round. Number 0 is refused because numbering starts
        // at 1.
        if (tab == std::string_view::npos || feed == std::string_view::npos || feed < tab ||
            !ParseCount(head.substr(0, tab), seq) || seq == 0 || !ParseCount(head.substr(tab + 1, feed - tab - 1), size))
            break;
        const std::size_t bodyAt = pos + feed + 1;
        // Equality fails too, since the closing line feed needs one byte more. For "7\t2\nab\n"
        // bodyAt is 4 and 3 bytes remain, so size 2 passes; without the last line feed only 2
        // remain and the frame is torn.
        if (static_cast<std::uint64_t>(size) >= text.size() - bodyAt || text[bodyAt + static_cast<std::size_t>(size)] != '\n')
            break;
        reports.push_back(Report{seq, std::string(text.substr(bodyAt, static_cast<std::size_t>(size)))});
        pos = bodyAt + static_cast<std::size_t>(size) + 1;
    }
    // After a break, pos still stands at the start of the refused frame, so the comparison fails
    // for any leftover bytes.
    if (clean) *clean = pos == text.size();
    return reports;
}

bool ReportQueue::Open(const std::string& path, std::size_t capacity, std::int64_t deliveredThrough,
                       std::vector<Report>& left) {
    // A reopened queue has to join its old writer first: assigning a new thread to mWriter while
    // the old one is joinable would end the process.
    Close();
    left.clear();
    mPath = path;
    // A bound of 0 becomes 1, so Add never drops the very report it has just accepted.
    mCapacity = capacity > 0 ? capacity : 1;
    mWarnedFull = false;
    mWarnedAddFailed = false;
    const std::string tag = "[ReportQueue:" + mName + "] ";
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !engine::Files::CreateDirectories(parent.string())) {
        engine::Log::Error(tag + "no folder for " + path + "; reports are held in memory only");
        return false;
    }
    // The queue's files are ours: a link, a FIFO or a folder in their place is moved out of the way,
    // never followed.
    const std::string handover = HandoverPath(path);
    // Checked before SQLite or the hand-over code opens anything. Each name is tested and moved by
    // itself, which is why SetAside is not asked to take the side files along.
    for (const std::string& file : {path, path + "-wal", path + "-shm", path + "-journal", handover}) {
        if (!engine::Files::IsOccupiedByNonRegular(file)) continue;
        std::string movedTo;
        if (!SetAside(file, false, movedTo)) {
            engine::Log::Error(tag + file + " is not a regular file and cannot be moved; reports are held in memory only");
            return false;
        }
        engine::Log::Warning(tag + file + " was not a regular file; moved to " + movedTo);
    }
    std::string error;
    bool damaged = false;
    bool ok = OpenDatabase(path, deliveredThrough, left, error, damaged);
    // Only damage leads to a second attempt, and only one is made. A queue in use by another
    // process or a full disk leaves the file untouched.
    if (!ok && damaged) {
        std::string movedTo;
        if (SetAside(path, true, movedTo)) {
            engine::Log::Warning(tag + path + " is damaged (" + error + "); moved to " + movedTo + ", a new queue begins");
            ok = OpenDatabase(path, deliveredThrough, left, error, damaged);
        }
    }
    if (!ok) {
        engine::Log::Error(tag + "cannot open " + path + " (" + error + "); reports are held in memory only");
        return false;
    }
    // `left` is sorted by number, so mLive rises from front to back; the surplus cut below and
    // RemoveThrough depend on that order.
    for (const Report& r : left) mLive.push_back(r.Seq);
    if (mLive.size() > mCapacity) {
        // A queue written with a larger bound: the oldest go now.
        const std::size_t surplus = mLive.size() - mCapacity;
        // With a bound of 3 and reports 1, 2, 5, 6, 9 the surplus is 2, so everything through
        // mLive[1], number 2, goes and 5, 6, 9 stay.
        RemoveThrough(mLive[surplus - 1]);
        left.erase(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(surplus));
        mWarnedFull = true;
        engine::Log::Warning(tag + "the queue holds more than " + std::to_string(mCapacity) + " reports; the oldest " +
                             std::to_string(surplus) + " are dropped");
    }
    // A mStop left over from an earlier Close would end the new writer as soon as it had no work.
    // No lock is needed, as no thread runs yet.
    mStop = false;
    mBusy = false;
    mWriteFailed = false;
    mWriter = std::thread(&ReportQueue::WriterLoop, this);
    return true;
}

// Every false return passes through CloseDatabase, so a failed attempt leaves no connection, no
// hand-over descriptor and no lock, and IsOpen stays false. `damaged` tells Open whether setting
// the file aside can help.
bool ReportQueue::OpenDatabase(const std::string& path, std::int64_t deliveredThrough, std::vector<Report>& left,
                               std::string& error, bool& damaged) {
    damaged = false;
    left.clear();
    auto fail = [&](int rc, const std::string& what) {
        // The description is taken before CloseDatabase, because the message belongs to the
        // connection.
        error = what + ": " + Describe(mDb, rc);
        damaged = IsDamageCode(rc);
        CloseDatabase();
        return false;
    };
    auto reject = [&](const std::string& why) {
        error = why;
        damaged = true;
        CloseDatabase();
        return false;
    };
    // SQLite can hand out a connection even when opening fails; `fail` closes that one as well.
    int rc = sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot open");
    sqlite3_extended_result_codes(mDb, 1);
    sqlite3_busy_timeout(mDb, kBusyTimeoutMs);

    std::string appId, tables, text;
    rc = QueryOne(mDb, "PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = QueryOne(mDb, "SELECT count(*) FROM sqlite_schema", tables);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the schema");
    // A new file reports id 0 and an empty schema. Id 0 with tables in it is somebody else's
    // database and is rejected below rather than written to.
    const bool fresh = appId == "0" && tables == "0";
    if (!fresh) {
        if (appId != std::to_string(kApplicationId)) return reject("not a report queue");
        rc = QueryOne(mDb, "PRAGMA user_version", text);
        if (rc != SQLITE_OK) return fail(rc, "cannot read the schema");
        if (text != std::to_string(kSchemaVersion)) return reject("unknown schema version " + text);
        rc = QueryOne(mDb, "PRAGMA quick_check", text);
        if (rc != SQLITE_OK) return fail(rc, "integrity check failed");
        if (text != "ok") return reject("integrity check failed");
    }
    // The writer thread syncs every commit: once in this file, a report also outlives a power loss.
    rc = QueryOne(mDb, "PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK) return fail(rc, "cannot set the journal mode");
    if (text != "wal") return fail(SQLITE_CANTOPEN, "write-ahead log unavailable");
    rc = Exec(mDb, "PRAGMA synchronous=FULL", error);
    if (rc != SQLITE_OK) return fail(rc, "cannot set synchronous mode");
    if (fresh) {
        // One transaction makes the table, the id and the version appear together; a death in
        // between leaves a file that still counts as fresh. AUTOINCREMENT creates sqlite_sequence,
        // which remembers the highest number even after its row is deleted.
        const std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE reports(seq INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT NULL);"
            "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
            "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
            "COMMIT;";
        rc = Exec(mDb, create.c_str(), error);
        if (rc != SQLITE_OK) {
            Exec(mDb, "ROLLBACK", text);
            return fail(rc, "cannot create the table");
        }
    }

    // One transaction takes over what a dead process handed over, forgets what reached the service
    // and moves the numbering above it (even when this file is newer than the outbox).
    const std::string handover = HandoverPath(path);
    std::string why;
    // With O_APPEND each write lands at the current end, so after the file is cut to 0 the next
    // frame starts at byte 0 instead of leaving a gap.
    mHandoverFd = engine::Files::OpenRegular(handover, O_RDWR | O_CREAT | O_APPEND, why, 0600);
    if (mHandoverFd < 0) {
        error = handover + " " + why;
        CloseDatabase();
        return false;
    }
    // One queue a file: a second SDK instance or a second game on the same data folder would take
    // over (and empty) the hand-over file under the first one's feet.
    if (::flock(mHandoverFd, LOCK_EX | LOCK_NB) != 0) {
        // `damaged` is still false here, so Open does not move the files away from the process
        // that uses them. The lock belongs to this open descriptor and goes when it is closed or
        // the process dies.
        error = "the queue is in use by another process";
        CloseDatabase();
        return false;
    }
    std::string pending;
    if (!engine::Files::ReadRegular(handover, pending, why)) pending.clear();
    bool clean = true;
    const std::vector<Report> handedOver = ParseHandover(pending, &clean);
    if (!clean)
        engine::Log::Info("[ReportQueue:" + mName + "] the hand-over file ends in a torn record, which was never accepted");
    rc = Exec(mDb, "BEGIN IMMEDIATE", error);
    if (rc != SQLITE_OK) return fail(rc, "cannot begin");
    for (const Report& r : handedOver) {
        // With deliveredThrough 5, frames 4 and 5 are skipped and frame 6 is inserted.
        if (r.Seq <= deliveredThrough) continue;
        // A process can die after its commit but before it emptied the hand-over file. The same
        // number is then in both places, and OR IGNORE keeps the row already stored.
        rc = RunBound(mDb, "INSERT OR IGNORE INTO reports(seq, body) VALUES(?1, ?2)", r.Seq, &r.Body);
        if (rc != SQLITE_DONE) break;
    }
    // SQLITE_OK is still the result of BEGIN, when no frame was inserted; SQLITE_DONE comes from
    // the last insert. Anything else is a failed insert and goes to the rollback.
    if (rc == SQLITE_DONE || rc == SQLITE_OK) {
        rc = RunBound(mDb, "DELETE FROM reports WHERE seq <= ?1", deliveredThrough);
        // max only moves the numbering up: a stored 3 with deliveredThrough 8 becomes 8, so the
        // next report is 9, while a stored 12 stays 12.
        if (rc == SQLITE_DONE) rc = RunBound(mDb, "UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = 'reports'", deliveredThrough);
        // sqlite_sequence has no row for the table until its first insert, so the update above
        // changes nothing in a new queue; this adds the row then.
        if (rc == SQLITE_DONE)
            rc = RunBound(mDb,
                          "INSERT INTO sqlite_sequence(name, seq) SELECT 'reports', ?1 "
                          "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'reports')",
                          deliveredThrough);
    }
    if (rc != SQLITE_DONE || Exec(mDb, "COMMIT", error) != SQLITE_OK) {
        // A failed COMMIT leaves `rc` at SQLITE_DONE, so the real code is fetched before ROLLBACK
        // replaces it.
        if (rc == SQLITE_DONE) rc = sqlite3_extended_errcode(mDb);
        Exec(mDb, "ROLLBACK", text);
        return fail(rc, "cannot take over the hand-over file");
    }
    // Emptied only after the commit. The other way round, a death between the two steps would lose
    // the reports; this way they are at worst in both places.
    if (::ftruncate(mHandoverFd, 0) != 0) {
        error = handover + " cannot be emptied: " + std::strerror(errno);
        CloseDatabase();
        return false;
    }
    mHandoverSize = 0;

    rc = QueryOne(mDb, "SELECT seq FROM sqlite_sequence WHERE name = 'reports'", text);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the numbering");
    std::int64_t last = 0;
    mLastSeq = ParseCount(text, last) ? last : 0;

    sqlite3_stmt* load = nullptr;
    rc = sqlite3_prepare_v2(mDb, "SELECT seq, body FROM reports ORDER BY seq", -1, &load, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot load");
    while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
        Report report;
        report.Seq = sqlite3_column_int64(load, 0);
        if (const unsigned char* body = sqlite3_column_text(load, 1))
            report.Body.assign(reinterpret_cast<const char*>(body), static_cast<std::size_t>(sqlite3_column_bytes(load, 1)));
        // Guards the numbering against a row above the remembered number, so that Add cannot hand
        // out a number already in the table.
        if (report.Seq > mLastSeq) mLastSeq = report.Seq;
        left.push_back(std::move(report));
    }
    sqlite3_finalize(load);
    // A load that breaks off half-way returns no reports at all, so the caller does not take a
    // partial list for the whole.
    if (rc != SQLITE_DONE) {
        left.clear();
        return fail(rc, "cannot load");
    }
    return true;
}

std::int64_t ReportQueue::Add(std::string_view body, std::int64_t* dropped) {
    if (dropped) *dropped = 0;
    if (!IsOpen()) return 0;
    // The number is only provisional: mLastSeq moves after the hand-over succeeded, so a failed
    // Add leaves no gap.
    const std::int64_t seq = mLastSeq + 1;
    mFrame.clear();
    AppendFrame(mFrame, seq, body);
    bool handedOver = false;
    int err = 0;
    {
        // The append and the queued command have to be one step under the lock. Otherwise the
        // writer could find no command waiting and empty the file just after the frame was
        // written, leaving the report in memory alone.
        std::lock_guard lock(mMutex);
        handedOver = WriteAll(mHandoverFd, mFrame);
        if (!handedOver) {
            // Saved at once, because the truncation below can overwrite errno.
            err = errno;
            // A frame cut short would hide every later one from the next start: take it back.
            if (::ftruncate(mHandoverFd, mHandoverSize) != 0) {
                // Nothing more can be done; the next start stops reading at the torn frame.
            }
        } else {
            // Counts whole frames only, which makes it the length to cut back to when a later
            // append fails.
            mHandoverSize += static_cast<std::int64_t>(mFrame.size());
            // With commands waiting or a batch in work, the writer looks at mCommands again before
            // it sleeps, so a signal is needed only when it may be asleep.
            const bool wake = mCommands.empty() && !mBusy;
            mCommands.push_back(Command{Command::Kind::Insert, seq, std::string(body)});
            if (wake) mWake.notify_one();
        }
    }
    if (!handedOver) {
        if (!mWarnedAddFailed) {
            mWarnedAddFailed = true;
            engine::Log::Error("[ReportQueue:" + mName + "] cannot hand a report over to " + HandoverPath(mPath) + ": " +
                               std::strerror(err) + "; it is held in memory only");
        }
        return 0;
    }
    // A success re-arms the message, so each run of failures logs one line.
    mWarnedAddFailed = false;
    mLastSeq = seq;
    mLive.push_back(seq);
    // One removal is enough, since mLive was within the bound before this report. With a bound of
    // 3 and 4, 5, 6 kept, adding 7 drops 4. Commands run in order, so the removal of 4 comes after
    // its insert even if both still wait.
    if (mLive.size() > mCapacity) {
        const std::int64_t oldest = mLive.front();
        mLive.pop_front();
        Post(Command{Command::Kind::RemoveOne, oldest, {}});
        if (dropped) *dropped = oldest;
        if (!mWarnedFull) {
            mWarnedFull = true;
            engine::Log::Warning("[ReportQueue:" + mName + "] the queue is full (" + std::to_string(mCapacity) +
                                 " reports); the oldest reports are dropped");
        }
    }
    return seq;
}

bool ReportQueue::RemoveThrough(std::int64_t seq) {
    if (!IsOpen()) return false;
    while (!mLive.empty() && mLive.front() <= seq) mLive.pop_front();
    // Needs no hand-over: after a death the outbox tells the next start what was delivered.
    Post(Command{Command::Kind::RemoveThrough, seq, {}});
    return true;
}

// Unlike RemoveThrough this can take a report from the middle, hence the search. A number not in
// mLive is posted as well; deleting a row that does not exist is no error.
bool ReportQueue::Remove(std::int64_t seq) {
    if (!IsOpen()) return false;
    for (auto it = mLive.begin(); it != mLive.end(); ++it) {
        if (*it == seq) {
            mLive.erase(it);
            break;
        }
    }
    Post(Command{Command::Kind::RemoveOne, seq, {}});
    return true;
}

void ReportQueue::Post(Command command) {
    // Open posts the removal of its surplus before the thread exists, so an open hand-over file is
    // enough here; the writer's first wait finds the command.
    if (!mWriter.joinable() && !IsOpen()) return;
    std::lock_guard lock(mMutex);
    const bool wake = mCommands.empty() && !mBusy;
    mCommands.push_back(std::move(command));
    if (wake) mWake.notify_one();
}

// Applies the batch as a whole or not at all, which is what lets WriterLoop repeat the same
// commands after a failure. It runs without mMutex, touching only the database and the batch taken
// out, so Add does not wait for the disk.
bool ReportQueue::Apply(const std::vector<Command>& commands, std::string& error) {
    std::string ignored;
    int rc = Exec(mDb, "BEGIN IMMEDIATE", error);
    if (rc != SQLITE_OK) return false;
    for (const Command& c : commands) {
        switch (c.What) {
            case Command::Kind::Insert:
                rc = RunBound(mDb, "INSERT OR IGNORE INTO reports(seq, body) VALUES(?1, ?2)", c.Seq, &c.Body);
                break;
            case Command::Kind::RemoveThrough:
                rc = RunBound(mDb, "DELETE FROM reports WHERE seq <= ?1", c.Seq);
                break;
            case Command::Kind::RemoveOne:
                rc = RunBound(mDb, "DELETE FROM reports WHERE seq = ?1", c.Seq);
                break;
        }
        if (rc != SQLITE_DONE) {
            // Read before ROLLBACK, which replaces the connection's message.
            error = Describe(mDb, rc);
            Exec(mDb, "ROLLBACK", ignored);
            return false;
        }
    }
    if (Exec(mDb, "COMMIT", error) != SQLITE_OK) {
        // Some failed commits have already rolled back, others leave the transaction open. A
        // transaction left open would make the next BEGIN fail, and autocommit being off shows
        // that there is one.
        if (!sqlite3_get_autocommit(mDb)) Exec(mDb, "ROLLBACK", ignored);
        return false;
    }
    return true;
}

void ReportQueue::WriterLoop() {
    std::unique_lock lock(mMutex);
    bool failing = false;
    for (;;) {
        mWake.wait(lock, [&] { return mStop || !mCommands.empty(); });
        // The wait ends without commands only when mStop is set, so a stop request still lets
        // waiting commands be written first.
        if (mCommands.empty()) break;  // stopping with nothing left
        std::vector<Command> batch;
        // The swap leaves an empty list for new commands while this batch is written. mBusy tells
        // Flush that an empty list does not yet mean finished.
        batch.swap(mCommands);
        mBusy = true;
        lock.unlock();
        std::string error;
        const bool ok = Apply(batch, error);
        // Reports may have arrived during Apply, with frames in the hand-over file but no rows
        // yet. That is why the file is emptied below only when no command waits; otherwise it
        // keeps growing until a later batch.
        lock.lock();
        mBusy = false;
        if (ok) {
            if (failing) engine::Log::Info("[ReportQueue:" + mName + "] writing the queue works again");
            failing = false;
            mWriteFailed = false;
            // Everything handed over is in the file now; new frames are appended under this lock.
            if (mCommands.empty()) {
                // Should emptying fail, the frames stay; the next start takes them over again
                // without doubling a report.
                if (::ftruncate(mHandoverFd, 0) == 0) mHandoverSize = 0;
            }
        } else {
            if (!failing)
                engine::Log::Error("[ReportQueue:" + mName + "] cannot write the queue (" + error +
                                   "); the reports stay in the hand-over file and are tried again");
            failing = true;
            // Releases Flush, which would otherwise wait as long as the disk keeps failing.
            mWriteFailed = true;
            // The failed batch goes back ahead of what arrived meanwhile: A, B failed and C new
            // gives A, B, C. In another order a removal could run before its insert and the report
            // would come back.
            batch.insert(batch.end(), std::make_move_iterator(mCommands.begin()), std::make_move_iterator(mCommands.end()));
            mCommands.swap(batch);
            mIdle.notify_all();
            // A stopping writer gives up after this failure; the reports not yet stored remain as
            // frames for the next Open.
            if (mStop) break;
            // New commands do not shorten the pause, but Close does. The loop then makes one last
            // attempt before it leaves.
            mWake.wait_for(lock, kRetryAfter, [&] { return mStop; });
            continue;
        }
        mIdle.notify_all();
    }
    mIdle.notify_all();
}

// Also returns when the latest write failed, so a return does not prove that everything is in the
// SQLite file.
void ReportQueue::Flush() {
    if (!mWriter.joinable()) return;
    std::unique_lock lock(mMutex);
    mIdle.wait(lock, [&] { return (mCommands.empty() && !mBusy) || mWriteFailed; });
}

// Must not run while the writer does. The connection is closed first, because closing the
// descriptor gives up the lock that keeps other processes out. It also makes IsOpen false.
void ReportQueue::CloseDatabase() {
    if (mDb) {
        sqlite3_close_v2(mDb);
        mDb = nullptr;
    }
    if (mHandoverFd >= 0) {
        ::close(mHandoverFd);
        mHandoverFd = -1;
    }
}

void ReportQueue::Close() {
    if (mWriter.joinable()) {
        {
            // Set under the lock, so the writer cannot test its condition, miss the change and
            // then sleep through the notification.
            std::lock_guard lock(mMutex);
            mStop = true;
        }
        mWake.notify_one();
        mWriter.join();
    }
    // After the join nobody else touches these members. Inserts left by a failed last write are
    // dropped from memory only, as their frames are still in the hand-over file.
    mCommands.clear();
    mLive.clear();
    CloseDatabase();
}

}  // namespace sdk
