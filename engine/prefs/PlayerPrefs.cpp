/*
 * Keeps preferences in an in-memory map that answers every read, and records which keys changed so
 * that Save can send just those to the store on disk. All functions share one static state.
 * Setting and deleting work without an open store; Open then lays such changes over the loaded
 * values, and they stay pending until a Save succeeds. Close saves what it can and empties the
 * memory. A damaged store is renamed and replaced by a new one, while other open failures leave
 * the preferences in memory only.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/prefs/detail/PrefsStore.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// The view always holds the current values, saved or not. A dirty key carries no value of its own:
// if it is in the view it was set, otherwise it was deleted.
struct PrefsState {
    std::map<std::string, PrefValue> view;
    std::set<std::string> dirty;  // keys set or deleted since the last save
    bool clearAll = false;        // DeleteAll since the last save: the file's rows go first
    PrefsStore store;
    std::string path;
    // Limits the missing-store error to one line until Open succeeds or the state is closed or
    // reset.
    bool warnedNoStore = false;
};

// Created on first use, so it is ready even for calls made during static initialization.
PrefsState& State() {
    static PrefsState state;
    return state;
}

// The flag is tested separately because DeleteAll empties the dirty set and may be the only
// change.
bool HasPending(const PrefsState& s) { return s.clearAll || !s.dirty.empty(); }

// Bitwise for floats, so -0 vs 0 counts as a change and a NaN equals the same NaN.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    // Must come first, since std::get<float> throws if b holds another type. It also makes int 1
    // and float 1.0 different values, so a change of type is stored.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

void Put(const std::string& key, PrefValue value) {
    PrefsState& s = State();
    auto it = s.view.find(key);
    if (it != s.view.end()) {
        // Setting an equal value again marks nothing dirty and so causes no write at the next
        // Save.
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        s.view.emplace(key, std::move(value));
    }
    s.dirty.insert(key);
}

template <typename T>
T Get(const std::string& key, const T& def) {
    const PrefsState& s = State();
    const auto it = s.view.find(key);
    if (it == s.view.end()) return def;
    // There is no conversion between types: a key holding int 3 read as a float gives the default.
    const T* v = std::get_if<T>(&it->second);
    return v != nullptr ? *v : def;
}

// Flushes the folder entry so that a rename survives a power loss. A bare file name has an empty
// parent path, which stands for the current folder. Failure to open the folder is ignored.
void SyncFolder(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Renames a damaged store (and its log files) to "<file>.corrupt-<n>" with the first free n.
bool SetAside(const std::string& path, std::string& movedTo, std::string& error) {
    std::error_code ec;
    int n = 1;
    for (; n < 100000; ++n) {
        movedTo = path + ".corrupt-" + std::to_string(n);
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        if (!fs::exists(fs::symlink_status(movedTo, ec))) break;
    }
    // The main file goes first; if that fails, its side files are left where they are.
    fs::rename(path, movedTo, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The write-ahead log belongs to the damaged file; keep it beside the copy under SQLite's naming.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        // For "p.db" moved to "p.db.corrupt-1", the log "p.db-wal" becomes "p.db.corrupt-1-wal".
        const std::string side = path + suffix;
        if (fs::exists(fs::symlink_status(side, ec))) fs::rename(side, movedTo + suffix, ec);
    }
    SyncFolder(fs::path(path).parent_path());
    return true;
}

// Lays the unsaved changes of the old view over a freshly loaded one, so nothing set before Open is lost.
void MergePending(PrefsState& s, std::map<std::string, PrefValue> loaded) {
    // Clearing comes before the overlay, so keys set after DeleteAll survive. For example, loaded
    // {a:1, b:2} with a set to 5 and b deleted gives {a:5}. The dirty marks are kept, because the
    // file does not have these changes yet.
    if (s.clearAll) loaded.clear();
    for (const std::string& key : s.dirty) {
        const auto it = s.view.find(key);
        if (it != s.view.end()) loaded[key] = it->second;
        else loaded.erase(key);
    }
    s.view = std::move(loaded);
}

}  // namespace

bool PlayerPrefs::Open(const std::string& filePath) {
    PrefsState& s = State();
    // Closing first saves to the old store and empties the view, so its values do not leak into
    // the new one. Changes made while no store was open are kept.
    if (s.store.IsOpen()) Close();
    s.path = filePath;

    const fs::path parent = fs::path(filePath).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
    // This test decides, not the result of create_directories; ec only supplies the text of the
    // message.
    if (!parent.empty() && !fs::is_directory(parent)) {
        Log::Error("[PlayerPrefs] cannot create the folder of '" + filePath + "': " +
                   (ec ? ec.message() : std::string("not a folder")) + "; preferences stay in memory only");
        return false;
    }

    // The store and its side files are opened only as regular files, never through a link: a link or
    // a FIFO in their place (a FIFO would hold the game, a link would write elsewhere) is set aside.
    // A folder stays where it is, and the store then lives in memory.
    for (const std::string& file : {filePath, filePath + "-wal", filePath + "-shm", filePath + "-journal"}) {
        // The link itself is examined, so a link to a folder is moved aside while a real folder is
        // left alone.
        if (!Files::IsOccupiedByNonRegular(file) || fs::is_directory(fs::symlink_status(file))) continue;
        std::string movedTo, moveError;
        if (!SetAside(file, movedTo, moveError)) {
            Log::Error("[PlayerPrefs] '" + file + "' is not a regular file and cannot be moved aside (" + moveError +
                       "); preferences stay in memory only");
            return false;
        }
        Log::Warning("[PlayerPrefs] '" + file + "' was not a regular file; moved to '" + movedTo + "'");
    }

    std::map<std::string, PrefValue> loaded;
    std::string error;
    PrefsStore::OpenResult result = s.store.Open(filePath, loaded, error);
    if (result == PrefsStore::OpenResult::Damaged) {
        std::string movedTo;
        std::string moveError;
        if (!SetAside(filePath, movedTo, moveError)) {
            Log::Error("[PlayerPrefs] store '" + filePath + "' is damaged (" + error +
                       ") and cannot be moved aside (" + moveError + "); preferences stay in memory only");
            return false;
        }
        // Kept apart from the first error, so the message can give both the damage and the reason
        // the retry failed.
        std::string retryError;
        result = s.store.Open(filePath, loaded, retryError);
        if (result != PrefsStore::OpenResult::Ok) {
            Log::Error("[PlayerPrefs] store '" + filePath + "' is damaged (" + error + "), moved to '" + movedTo +
                       "', and a new store cannot be created (" + retryError + "); preferences stay in memory only");
            return false;
        }
        Log::Error("[PlayerPrefs] store '" + filePath + "' is damaged (" + error + "); moved it to '" + movedTo +
                   "' and started a new store");
        // The damage has just been logged; without this, the warning below would report it again.
        error.clear();
    } else if (result == PrefsStore::OpenResult::Unavailable) {
        Log::Error("[PlayerPrefs] cannot open store '" + filePath + "' (" + error +
                   "); the file is left as it is and preferences stay in memory only");
        return false;
    }
    // An open that succeeded may still carry a message, which is logged without failing.
    if (!error.empty()) Log::Warning("[PlayerPrefs] store '" + filePath + "': " + error);

    // Reached only with an open store; every failure above returns with the view and pending
    // changes intact.
    MergePending(s, std::move(loaded));
    s.warnedNoStore = false;
    return true;
}

void PlayerPrefs::Close() {
    PrefsState& s = State();
    if (s.store.IsOpen() && HasPending(s)) Save();
    // Still true if the save failed or no store was open. DeleteAll followed by two new keys is
    // counted as three changes.
    if (HasPending(s)) {
        Log::Warning("[PlayerPrefs] Close: " + std::to_string(s.dirty.size() + (s.clearAll ? 1 : 0)) +
                     " unsaved change(s) dropped");
    }
    s.store.Close();
    s.view.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.warnedNoStore = false;
}

// With an open store this is the same as Close, including the save; otherwise pending changes are
// dropped without a warning.
void PlayerPrefs::Reset() {
    PrefsState& s = State();
    if (s.store.IsOpen()) return Close();
    s.view.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.warnedNoStore = false;
}

bool PlayerPrefs::IsOpen() { return State().store.IsOpen(); }

void PlayerPrefs::SetInt(const std::string& key, int value) { Put(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int def) { return Get<int>(key, def); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Put(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float def) { return Get<float>(key, def); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    return Get<std::string>(key, def);
}

bool PlayerPrefs::HasKey(const std::string& key) { return State().view.count(key) != 0; }

std::optional<PrefType> PlayerPrefs::TypeOf(const std::string& key) {
    const PrefsState& s = State();
    const auto it = s.view.find(key);
    if (it == s.view.end()) return std::nullopt;
    return PrefTypeOf(it->second);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PrefsState& s = State();
    // Deleting an absent key leaves nothing to save.
    if (s.view.erase(key) != 0) s.dirty.insert(key);
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = State();
    s.view.clear();
    // The earlier marks are covered by clearAll; keys set from now on are marked again.
    s.dirty.clear();
    s.clearAll = true;
}

// Returns true when nothing is pending. On failure the pending changes stay as they were.
bool PlayerPrefs::Save() {
    PrefsState& s = State();
    if (!s.store.IsOpen()) {
        if (!s.warnedNoStore) {
            Log::Error("[PlayerPrefs] Save: no store is open; changes are kept in memory only");
            s.warnedNoStore = true;
        }
        return false;
    }
    if (!HasPending(s)) return true;

    std::vector<PrefsStore::Change> changes;
    changes.reserve(s.dirty.size());
    for (const std::string& key : s.dirty) {
        const auto it = s.view.find(key);
        // The entries point into the dirty set and the view, so neither may change until Write
        // returns. A null value marks a deletion.
        changes.push_back({&key, it != s.view.end() ? &it->second : nullptr});
    }
    std::string error;
    if (!s.store.Write(s.clearAll, changes, error)) {
        // The changes stay pending, so the next Save tries them again.
        Log::Error("[PlayerPrefs] Save to '" + s.path + "' failed: " + error);
        return false;
    }
    s.dirty.clear();
    s.clearAll = false;
    return true;
}

bool PlayerPrefs::HasUnsavedChanges() { return HasPending(State()); }

// Lists the current view, unsaved changes included, sorted by key because the map is.
std::vector<PlayerPrefs::Entry> PlayerPrefs::AllEntries() {
    const PrefsState& s = State();
    std::vector<Entry> entries;
    entries.reserve(s.view.size());
    for (const auto& [key, value] : s.view) entries.push_back({key, PrefTypeOf(value), value});
    return entries;
}

}  // namespace engine
