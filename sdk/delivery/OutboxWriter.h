#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sdk {

/// The file that stands for a remote service: one JSON object a line, appended in the persistent
/// data folder. Every record starts on a fresh line, even after a process died half-way through a
/// line; before the file would grow past MaxBytes it becomes "<path>.1" (replacing the older one)
/// and a fresh file begins, so the two files hold at most 2 × MaxBytes. The file is opened only
/// when it is a regular file and never through a symbolic link. A line that a durable queue hands
/// over carries the queue's sequence number as the member "seq"; LastSequence reads the highest one
/// back after a restart, so the queue can forget what reached the service before the process died.
class OutboxWriter {
public:
    /// The bound of one file.
    static constexpr std::int64_t DefaultMaxBytes = 5 * 1024 * 1024;

    /// A writer for `path` (nothing is opened or created until the first Append).
    explicit OutboxWriter(std::string path, std::int64_t maxBytes = DefaultMaxBytes);
    /// Closes the file.
    ~OutboxWriter();
    OutboxWriter(const OutboxWriter&) = delete;
    OutboxWriter& operator=(const OutboxWriter&) = delete;

    /// Appends records, each a line ending in '\n', opening the file first if needed. A record that
    /// alone is longer than MaxBytes is left out with one error line. False (one error line) when
    /// the file cannot be opened or written; what was written before the failure stays.
    bool Append(std::string_view lines);
    /// True once opening has failed for a reason that does not pass (not a regular file, a link,
    /// no folder); Append then fails at once without another line.
    bool Unavailable() const { return mUnavailable; }
    /// Bytes in the current file.
    std::int64_t Size() const { return mSize; }
    /// The current file.
    const std::string& Path() const { return mPath; }
    /// The file a full outbox moves to.
    static std::string PreviousPath(const std::string& path) { return path + ".1"; }

    /// The highest "seq" among the complete records at the end of the outbox at `path`, looking into
    /// the previous file when the current one holds none; 0 when there is none. Reads without
    /// creating anything; a file that is not regular or is a link counts as empty.
    static std::int64_t LastSequence(const std::string& path);
    /// The "seq" of the last complete record of outbox text that has one, or 0; a torn last line
    /// (no line feed after it) and lines that are not JSON objects are passed over.
    static std::int64_t LastSequenceIn(std::string_view text);

private:
    bool OpenFile();
    bool Rotate();
    bool WriteRaw(std::string_view data);
    void CloseFile();

    std::string mPath;
    std::int64_t mMaxBytes;
    int mFd = -1;
    std::int64_t mSize = 0;
    bool mNeedsLineFeed = false;
    bool mUnavailable = false;
};

}  // namespace sdk
