#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/prefs/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The SQLite file behind PlayerPrefs: one table of typed key/value rows, written in one transaction a save.
class PrefsStore {
public:
    /// How an open attempt ended.
    enum class OpenResult {
        Ok,          ///< open and loaded
        Damaged,     ///< the file is not a database, is corrupt or is not a preferences store
        Unavailable  ///< the file could not be reached (missing folder, locked, I/O error); left as it is
    };

    /// One change of a save: the key and its new value, or null for a removal.
    struct Change {
        const std::string* key;
        const PrefValue* value;
    };

    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// Opens or creates the store at path and reads every row in one query into loaded.
    /// On failure the store is closed and error holds a one-line reason.
    OpenResult Open(const std::string& path, std::map<std::string, PrefValue>& loaded, std::string& error);
    /// Closes the file; a no-op when nothing is open.
    void Close();
    /// True while a file is open.
    bool IsOpen() const { return mDb != nullptr; }
    /// Applies the changes in one durable transaction, first removing every row if clearAll is set.
    /// On failure nothing is applied and error holds a one-line reason.
    bool Write(bool clearAll, const std::vector<Change>& changes, std::string& error);

private:
    bool Prepare(const char* sql, sqlite3_stmt*& stmt, std::string& error);
    bool Run(sqlite3_stmt* stmt, std::string& error);
    OpenResult Fail(int code, const std::string& what, std::string& error);
    OpenResult Reject(const std::string& why, std::string& error);

    sqlite3* mDb = nullptr;
    sqlite3_stmt* mBegin = nullptr;
    sqlite3_stmt* mCommit = nullptr;
    sqlite3_stmt* mRollback = nullptr;
    sqlite3_stmt* mUpsert = nullptr;
    sqlite3_stmt* mDelete = nullptr;
    sqlite3_stmt* mClear = nullptr;
};

}  // namespace engine
