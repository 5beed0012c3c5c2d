/*
 * Reads, writes, lists and deletes files through POSIX calls and std::filesystem, with stricter
 * rules for paths below one configurable data folder. SetDataFolder stores that folder in
 * mutex-guarded shared state, and later calls compare normalized paths against it, so it has to be
 * set before those rules take effect. Below it, reads go through OpenRegular, which turns away
 * symbolic links and anything that is not a regular file. WriteAtomic builds a synced temporary
 * beside the target and renames it into place. Failures are reported either to the log or, in the
 * *Regular helpers, as text in `why` for the caller to use.
 */
#include "engine/io/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

void LogFailure(std::string_view op, const std::string& path, const std::string& reason) {
    std::string line = "[Files::";
    line += op;
    line += "] '";
    line += path;
    line += "': ";
    line += reason;
    Log::Error(line);
}

std::string ErrnoText(int err) { return std::strerror(err); }

// Starts the open again when a signal interrupts it; any other failure returns -1 with errno
// intact for the caller. `mode` matters only when the flags create a file.
int OpenRetry(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// write() may accept only part of the data, so the loop advances by what was taken: with 10 bytes
// and a first write of 4, `p` moves by 4 and 6 are left. On false, errno still holds the reason
// and part of the data may already be written.
bool WriteFully(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Syncs a folder so a rename inside it survives power loss.
bool SyncFolder(const std::string& dir, int& err) {
    const int fd = OpenRetry(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    // errno is saved before the close below, which could overwrite it.
    err = ok ? 0 : errno;
    ::close(fd);
    return ok;
}

// Makes temporary names differ between threads of this process; the process id in the name
// separates processes. Relaxed order is enough because only the uniqueness of each number matters.
std::atomic<unsigned> gTempCounter{0};

std::mutex gDataFolderMutex;
std::string gDataFolder;  // lexically normal, absolute, without a trailing slash

// Works on the text of the path, so "/data/a/../b/" becomes "/data/b", and symbolic links are not
// resolved. Relative paths are taken from the current working directory. The root stays "/".
std::string Normal(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec) p = fs::path(path);
    std::string out = p.lexically_normal().string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// Returns a copy, so the lock is not held while callers touch the file system.
std::string DataFolder() {
    std::lock_guard lock(gDataFolderMutex);
    return gDataFolder;
}

// Below the data folder: the first folder between it and `path` that is a symbolic link (or not a
// folder at all), or "" when there is none. The data folder itself may be a link.
std::string LinkBelowDataFolder(const std::string& path, std::string& folder) {
    folder = DataFolder();
    if (folder.empty()) return {};
    const std::string normal = Normal(path);
    // The character after the prefix must be a slash, otherwise "/data2/x" would count as lying
    // below "/data". The size test comes first so that this index is in range.
    if (normal.size() <= folder.size() || normal.compare(0, folder.size(), folder) != 0 || normal[folder.size()] != '/')
        return {};
    // Walks down one folder at a time: for "/data/a/b/f.txt" with the data folder "/data" it
    // checks "/data/a", then "/data/a/b", and stops at "f.txt".
    std::size_t at = folder.size();
    for (;;) {
        const std::size_t next = normal.find('/', at + 1);
        if (next == std::string::npos) return {};  // the last part is the file itself
        const std::string part = normal.substr(0, next);
        struct stat st {};
        // lstat looks at the link itself, where stat would report the folder it leads to. A part
        // that does not exist yet is passed over, so a path still to be created is accepted.
        if (::lstat(part.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return part;
        at = next;
    }
}

}  // namespace

// An empty folder switches the data folder rules off.
void Files::SetDataFolder(const std::string& folder) {
    const std::string normal = folder.empty() ? std::string() : Normal(folder);
    std::lock_guard lock(gDataFolderMutex);
    gDataFolder = normal;
}

std::string Files::LinkOnTheWay(const std::string& path) {
    std::string folder;
    return LinkBelowDataFolder(path, folder);
}

// The data folder itself does not count as inside, and with no data folder set nothing does.
bool Files::IsInDataFolder(const std::string& path) {
    const std::string folder = DataFolder();
    if (folder.empty()) return false;
    const std::string normal = Normal(path);
    return normal.size() > folder.size() && normal.compare(0, folder.size(), folder) == 0 && normal[folder.size()] == '/';
}

bool Files::CreateDirectories(const std::string& path) {
    if (path.empty()) {
        LogFailure("CreateDirectories", path, "empty path");
        return false;
    }
    std::string folder;
    if (const std::string link = LinkBelowDataFolder(path + "/.", folder); !link.empty()) {
        LogFailure("CreateDirectories", path, "'" + link + "' in the data folder is not a folder (a link?)");
        return false;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    // The folder's presence decides the result, since create_directories also returns false for a
    // folder that was already there.
    if (fs::is_directory(path)) return true;
    LogFailure("CreateDirectories", path, ec ? ec.message() : "exists and is not a folder");
    return false;
}

// Errors read as false and are not logged, here and in the two tests below. Links are followed, so
// a link to a missing target does not exist.
bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

bool Files::IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool Files::IsDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::vector<std::string> Files::List(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        LogFailure("List", dir, ec.message());
        return names;
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops and `ec` must
    // be checked afterwards; a partial list is dropped there.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    if (ec) {
        LogFailure("List", dir, ec.message());
        names.clear();
        return names;
    }
    // The file system gives names in no particular order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool Files::Delete(const std::string& path) {
    std::error_code ec;
    // Judges the path itself without following a link, so a link is deleted and its target stays.
    // A path that is already missing counts as success.
    const fs::file_status st = fs::symlink_status(path, ec);
    if (st.type() == fs::file_type::not_found) return true;
    if (st.type() == fs::file_type::directory) {
        LogFailure("Delete", path, "is a folder");
        return false;
    }
    // remove returns false without an error when the file vanished in the meantime, which is still
    // success.
    if (!fs::remove(path, ec) && ec) {
        LogFailure("Delete", path, ec.message());
        return false;
    }
    return true;
}

bool Files::DeleteTree(const std::string& dir) {
    std::error_code ec;
    // A link to a folder is refused here, because its own type is not a folder.
    const fs::file_status st = fs::symlink_status(dir, ec);
    if (st.type() == fs::file_type::not_found) return true;
    if (st.type() != fs::file_type::directory) {
        LogFailure("DeleteTree", dir, "is not a folder");
        return false;
    }
    fs::remove_all(dir, ec);
    if (ec) {
        LogFailure("DeleteTree", dir, ec.message());
        return false;
    }
    return true;
}

// Outside the data folder links are followed and non-regular files may be read; inside it
// ReadRegular applies its checks. `out` is empty after a failure.
bool Files::ReadAll(const std::string& path, std::string& out) {
    out.clear();
    if (IsInDataFolder(path)) {
        std::string why;
        if (ReadRegular(path, out, why)) return true;
        LogFailure("ReadAll", path, why);
        return false;
    }
    const int fd = OpenRetry(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        LogFailure("ReadAll", path, ErrnoText(errno));
        return false;
    }
    struct stat st {};
    // The size is only a hint for the buffer; the loop reads to the end, so a file that grows or
    // reports size 0 is still read whole.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        out.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            out.clear();
            LogFailure("ReadAll", path, ErrnoText(err));
            return false;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// Readers of `path` see either the old content or the new, never a half-written file, because the
// data reaches that name only through the rename.
bool Files::WriteAtomic(const std::string& path, std::string_view data) {
    const fs::path target(path);
    if (path.empty() || !target.has_filename()) {
        LogFailure("WriteAtomic", path, "no file name");
        return false;
    }
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    const std::string base = target.filename().string();
    std::string dataFolder;
    if (const std::string link = LinkBelowDataFolder(path, dataFolder); !link.empty()) {
        LogFailure("WriteAtomic", path, "'" + link + "' in the data folder is not a folder (a link?)");
        return false;
    }
    // rename() replaces a link at the target itself and never writes through it; a folder or FIFO in
    // the file's place is refused.
    if (IsInDataFolder(path) && IsOccupiedByNonRegular(path)) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
            LogFailure("WriteAtomic", path, "is not a regular file");
            return false;
        }
    }

    // The temporary lives beside the target so the rename never crosses file systems.
    std::string temp;
    int fd = -1;
    // O_EXCL refuses a name that is taken, and the next attempt uses the next counter value. For
    // "/data/a.txt", process 321 and counter 5, the name is "/data/.a.txt.tmp-321-5". Errors other
    // than EEXIST end the attempts.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = dir + "/." + base + ".tmp-" + std::to_string(::getpid()) + "-" +
               std::to_string(gTempCounter.fetch_add(1, std::memory_order_relaxed));
        fd = OpenRetry(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        LogFailure("WriteAtomic", path, "cannot create a temporary: " + ErrnoText(errno));
        return false;
    }

    // Cleans up after any failure once the temporary exists. `err` is passed by value because
    // close and unlink may change errno.
    auto fail = [&](const std::string& what, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        LogFailure("WriteAtomic", path, what + ": " + ErrnoText(err));
        return false;
    };
    // A replaced file keeps its permissions (a private file stays private).
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
        return fail("cannot copy permissions", errno);
    }
    if (!WriteFully(fd, data)) return fail("write failed", errno);
    // The data must be on disk before the rename; otherwise a power loss could leave the new name
    // pointing at incomplete content.
    if (::fsync(fd) != 0) return fail("sync failed", errno);
    const int closeResult = ::close(fd);
    // Marks the descriptor as closed, so `fail` does not close a number that another thread may
    // have been given since.
    fd = -1;
    if (closeResult != 0) return fail("close failed", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename failed", errno);

    // The new content is in place; without the folder sync a power loss could still bring back the old.
    int err = 0;
    // False from here on does not mean the old content is still there: the rename has already
    // happened.
    if (!SyncFolder(dir, err)) {
        LogFailure("WriteAtomic", path, "folder sync failed: " + ErrnoText(err));
        return false;
    }
    return true;
}

// Follows links and returns -1 on failure, which keeps it distinct from an empty file's 0.
std::int64_t Files::FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        LogFailure("FileSize", path, ErrnoText(errno));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        LogFailure("FileSize", path, "not a regular file");
        return -1;
    }
    return static_cast<std::int64_t>(st.st_size);
}

// Returns a descriptor the caller must close, or -1 with the reason in `why`. O_NOFOLLOW covers
// only the last part of the path, so the folders above it are checked first.
int Files::OpenRegular(const std::string& path, int flags, std::string& why, int mode) {
    std::string folder;
    if (const std::string link = LinkBelowDataFolder(path, folder); !link.empty()) {
        why = "lies under '" + link + "', which is not a folder (a link?)";
        return -1;
    }
    // O_NONBLOCK keeps the open itself from waiting on a FIFO; regular files ignore it.
    const int fd = OpenRetry(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) {
        const int err = errno;
        // ELOOP is how O_NOFOLLOW reports a link; ENXIO comes, for instance, from opening a FIFO
        // for writing when nobody reads it.
        if (err == ELOOP) why = "is a symbolic link";
        else if (err == ENXIO) why = "is not a regular file";
        else why = ErrnoText(err);
        return -1;
    }
    struct stat st {};
    // The type is taken from the open descriptor, so it describes the very file that will be used,
    // even if the path changes meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "is not a regular file";
        ::close(fd);
        return -1;
    }
    // The flag was only for the open; the caller gets a descriptor with ordinary blocking
    // behaviour.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

// A link counts as non-regular, even one to a regular file. A missing path, or one lstat cannot
// examine, gives false.
bool Files::IsOccupiedByNonRegular(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    return !S_ISREG(st.st_mode);
}

bool Files::ReadRegular(const std::string& path, std::string& out, std::string& why) {
    out.clear();
    const int fd = OpenRegular(path, O_RDONLY, why);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            why = ErrnoText(errno);
            ::close(fd);
            out.clear();
            return false;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// Writes straight into the file, so a failure can leave part of `data` behind, and with `truncate`
// the old content is already gone. Nothing is synced to disk, unlike in WriteAtomic.
bool Files::AppendRegular(const std::string& path, std::string_view data, bool truncate, std::string& why) {
    const int fd = OpenRegular(path, O_WRONLY | O_CREAT | O_APPEND | (truncate ? O_TRUNC : 0), why);
    if (fd < 0) return false;
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            why = ErrnoText(errno);
            ::close(fd);
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    // An interrupted close is not counted as a failure: the writes have succeeded by then, and
    // repeating the close could hit a reused descriptor.
    if (::close(fd) != 0 && errno != EINTR) {
        why = ErrnoText(errno);
        return false;
    }
    return true;
}

}  // namespace engine
