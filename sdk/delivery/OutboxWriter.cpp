#include "sdk/delivery/OutboxWriter.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/Files.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"

namespace sdk {

namespace {

constexpr std::string_view kSeqMember = "\"seq\"";

// The "seq" of one complete line, or 0 when it has none (or is not a JSON object).
std::int64_t SeqOfLine(std::string_view line) {
    // Most lines of an outbox have no sequence number; those are passed over without parsing.
    if (line.find(kSeqMember) == std::string_view::npos) return 0;
    const auto value = engine::JsonRecord::Parse(line);
    if (!value || !value->is_object()) return 0;
    const auto it = value->find("seq");
    if (it == value->end() || !it->is_number_integer()) return 0;
    const auto seq = it->get<std::int64_t>();
    return seq > 0 ? seq : 0;
}

// Reads up to `count` bytes ending at the file's end; false on a read error.
bool ReadTail(int fd, std::int64_t size, std::int64_t count, std::string& out) {
    out.resize(static_cast<std::size_t>(count));
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, out.data() + done, static_cast<std::size_t>(count - done),
                                  static_cast<off_t>(size - count + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// The last sequence number in the file at `path`, reading backwards from its end in growing windows.
std::int64_t LastSequenceOfFile(const std::string& path) {
    std::string why;
    const int fd = engine::Files::OpenRegular(path, O_RDONLY, why);
    if (fd < 0) return 0;
    struct stat st {};
    std::int64_t result = 0;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        const std::int64_t size = st.st_size;
        std::int64_t window = 64 * 1024;
        std::string tail;
        for (;;) {
            const std::int64_t count = window < size ? window : size;
            if (!ReadTail(fd, size, count, tail)) break;
            std::string_view text(tail);
            if (count < size) {
                // The window may begin inside a line: only what follows its first line feed counts.
                const auto first = text.find('\n');
                text = first == std::string_view::npos ? std::string_view() : text.substr(first + 1);
            }
            result = OutboxWriter::LastSequenceIn(text);
            if (result > 0 || count == size) break;
            window *= 4;
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

OutboxWriter::OutboxWriter(std::string path, std::int64_t maxBytes) : mPath(std::move(path)), mMaxBytes(maxBytes) {}

OutboxWriter::~OutboxWriter() { CloseFile(); }

void OutboxWriter::CloseFile() {
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
}

std::int64_t OutboxWriter::LastSequenceIn(std::string_view text) {
    // Complete lines only: whatever follows the last line feed is a torn record.
    std::size_t end = text.rfind('\n');
    while (end != std::string_view::npos) {
        const std::size_t start = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
        const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
        if (const std::int64_t seq = SeqOfLine(text.substr(from, end - from)); seq > 0) return seq;
        if (start == std::string_view::npos) break;
        end = start;
    }
    return 0;
}

std::int64_t OutboxWriter::LastSequence(const std::string& path) {
    if (const std::int64_t seq = LastSequenceOfFile(path); seq > 0) return seq;
    return LastSequenceOfFile(PreviousPath(path));
}

bool OutboxWriter::OpenFile() {
    if (mFd >= 0) return true;
    if (mUnavailable) return false;
    const std::filesystem::path path(mPath);
    if (path.has_parent_path() && !engine::Files::CreateDirectories(path.parent_path().string())) {
        mUnavailable = true;
        engine::Log::Error("[OutboxWriter] " + mPath + ": the folder cannot be created");
        return false;
    }
    std::string why;
    // Read access lets the writer look at the last byte, which tells whether a line was left torn.
    mFd = engine::Files::OpenRegular(mPath, O_RDWR | O_CREAT | O_APPEND, why, 0600);
    if (mFd < 0) {
        // A link, a FIFO or a folder in the outbox's place stays in the way: no retry every batch.
        mUnavailable = true;
        engine::Log::Error("[OutboxWriter] cannot open the outbox " + mPath + ": " + why);
        return false;
    }
    struct stat st {};
    mSize = ::fstat(mFd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
    // A process that died in the middle of a record left a line without its line feed.
    mNeedsLineFeed = false;
    if (mSize > 0) {
        char last = '\n';
        mNeedsLineFeed = ::pread(mFd, &last, 1, static_cast<off_t>(mSize - 1)) == 1 && last != '\n';
    }
    return true;
}

bool OutboxWriter::Rotate() {
    CloseFile();
    const std::string previous = PreviousPath(mPath);
    // rename() replaces whatever is at the older name, a link included, without following it.
    if (::rename(mPath.c_str(), previous.c_str()) != 0) {
        engine::Log::Error("[OutboxWriter] cannot move " + mPath + " to " + previous + ": " + std::strerror(errno));
        return false;
    }
    mSize = 0;
    return OpenFile();
}

bool OutboxWriter::WriteRaw(std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(mFd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            // Part of a line may have reached the file: the next record begins on a fresh line.
            mNeedsLineFeed = true;
            engine::Log::Error("[OutboxWriter] writing " + mPath + " failed: " + std::strerror(err));
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
        mSize += n;
    }
    return true;
}

bool OutboxWriter::Append(std::string_view lines) {
    if (!OpenFile()) return false;
    std::size_t pos = 0;
    while (pos < lines.size()) {
        // A run of whole records that fits into the current file goes in one write.
        std::size_t end = pos;
        std::int64_t room = mMaxBytes - mSize - (mNeedsLineFeed ? 1 : 0);
        while (end < lines.size()) {
            std::size_t next = lines.find('\n', end);
            next = next == std::string_view::npos ? lines.size() : next + 1;
            if (static_cast<std::int64_t>(next - pos) > room) break;
            end = next;
        }
        if (end == pos) {
            std::size_t next = lines.find('\n', pos);
            next = next == std::string_view::npos ? lines.size() : next + 1;
            if (static_cast<std::int64_t>(next - pos) > mMaxBytes) {
                engine::Log::Error("[OutboxWriter] a record of " + std::to_string(next - pos) + " bytes is longer than " +
                                   std::to_string(mMaxBytes) + " and is left out of " + mPath);
                pos = next;
                continue;
            }
            if (!Rotate()) return false;
            continue;
        }
        if (mNeedsLineFeed) {
            if (!WriteRaw("\n")) return false;
            mNeedsLineFeed = false;
        }
        if (!WriteRaw(lines.substr(pos, end - pos))) return false;
        if (lines[end - 1] != '\n') mNeedsLineFeed = true;  // a caller's record without its line feed
        pos = end;
    }
    return true;
}

}  // namespace sdk
