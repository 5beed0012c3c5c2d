#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// File access helpers for the persistent data folder; failures log one line and report false / -1.
class Files {
public:
    /// Creates a folder and any missing parents; true if the folder exists afterwards.
    static bool CreateDirectories(const std::string& path);
    /// True if anything (file, folder, link target) exists at the path.
    static bool Exists(const std::string& path);
    /// True if the path names a regular file.
    static bool IsFile(const std::string& path);
    /// True if the path names a folder.
    static bool IsDirectory(const std::string& path);
    /// Names (not paths) of the entries of a folder, sorted; empty with an error line if it cannot be read.
    static std::vector<std::string> List(const std::string& dir);
    /// Removes one file; true if no file is left at the path (an absent file counts as removed).
    static bool Delete(const std::string& path);
    /// Removes a folder and everything below it; true if nothing is left (absent counts as removed).
    static bool DeleteTree(const std::string& dir);
    /// Reads a whole file as bytes into out (cleared on failure).
    static bool ReadAll(const std::string& path, std::string& out);
    /// Replaces a file so that readers and crashes only ever see the old or the complete new content:
    /// temporary in the same folder, write, sync, rename into place, sync the folder.
    static bool WriteAtomic(const std::string& path, std::string_view data);
    /// Size of a regular file in bytes, or -1 with an error line.
    static std::int64_t FileSize(const std::string& path);

    /// Names the persistent data folder (the application does). Below it every file is opened
    /// without following a symbolic link (in any folder below the data folder either) and only
    /// when it is a regular file: ReadAll, WriteAtomic, CreateDirectories and OpenRegular refuse
    /// what would lead elsewhere or block. An empty folder switches this off.
    static void SetDataFolder(const std::string& folder);
    /// True when `path` lies below the data folder.
    static bool IsInDataFolder(const std::string& path);
    /// For a path below the data folder: the first folder on the way to it that is a symbolic link
    /// or not a folder, or "" when there is none (or the path lies elsewhere).
    static std::string LinkOnTheWay(const std::string& path);

    /// Opens a file of the persistent data folder with open(2) `flags`: never through a symbolic
    /// link and only when it is a regular file (a FIFO would block for ever, a device or a link could
    /// lead outside the folder). Returns the descriptor (close-on-exec, blocking), or -1 with a
    /// one-line reason in `why`; logs nothing.
    static int OpenRegular(const std::string& path, int flags, std::string& why, int mode = 0644);
    /// True when something other than a regular file sits at the path (a link, a FIFO, a folder);
    /// false for a regular file or nothing at all.
    static bool IsOccupiedByNonRegular(const std::string& path);
    /// Appends `data` to a file, created if missing and first emptied when `truncate`, opened as
    /// OpenRegular does; false with a one-line reason in `why` (nothing logged). Not synced: for
    /// files such as logs, where the page cache is durable enough and a frame must not wait.
    static bool AppendRegular(const std::string& path, std::string_view data, bool truncate, std::string& why);
    /// Reads a whole file of the persistent data folder into `out`, opened as OpenRegular does;
    /// false with a one-line reason in `why` (nothing logged), `out` cleared.
    static bool ReadRegular(const std::string& path, std::string& out, std::string& why);
};

}  // namespace engine
