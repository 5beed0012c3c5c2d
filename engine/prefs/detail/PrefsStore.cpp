#include "engine/prefs/detail/PrefsStore.h"

#include <cmath>
#include <limits>

#include <sqlite3.h>

namespace engine {

namespace {

// Marks the file as ours, so a foreign database under the same name is recognised and set aside.
constexpr int kApplicationId = 0x51505246;
constexpr int kSchemaVersion = 1;
// A save waits at most this long for a lock held by someone else, then fails and keeps its changes.
constexpr int kBusyTimeoutMs = 20;
// The one query that loads the whole store.
constexpr const char* kLoadSql = "SELECT key, type, value FROM prefs";

bool IsDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string Describe(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    // The connection's message only belongs to the code when SQLite raised it, not for our own verdicts.
    if (db != nullptr && sqlite3_extended_errcode(db) == code) {
        const char* msg = sqlite3_errmsg(db);
        if (msg != nullptr && text != msg) {
            text += " (";
            text += msg;
            text += ")";
        }
    }
    return text;
}

// Runs a fixed statement that yields at most one row and returns its first column as text.
int QueryOne(sqlite3* db, const char* sql, std::string& out) {
    out.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (text != nullptr) out.assign(reinterpret_cast<const char*>(text),
                                        static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Binds text by its length, so embedded NUL bytes and quotes are stored exactly as given.
int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return SQLITE_TOOBIG;
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Binds the type code and the value of an upsert.
int BindValue(sqlite3_stmt* stmt, const PrefValue& value) {
    int rc = sqlite3_bind_int(stmt, 2, static_cast<int>(PrefTypeOf(value)));
    if (rc != SQLITE_OK) return rc;
    if (const int* iv = std::get_if<int>(&value)) return sqlite3_bind_int(stmt, 3, *iv);
    if (const float* fv = std::get_if<float>(&value)) {
        return std::isnan(*fv) ? sqlite3_bind_null(stmt, 3) : sqlite3_bind_double(stmt, 3, static_cast<double>(*fv));
    }
    return BindText(stmt, 3, std::get<std::string>(value));
}

}  // namespace

PrefsStore::~PrefsStore() { Close(); }

PrefsStore::OpenResult PrefsStore::Fail(int code, const std::string& what, std::string& error) {
    error = what + ": " + Describe(mDb, code);
    const OpenResult result = IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    Close();
    return result;
}

PrefsStore::OpenResult PrefsStore::Reject(const std::string& why, std::string& error) {
    error = why;
    Close();
    return OpenResult::Damaged;
}

bool PrefsStore::Prepare(const char* sql, sqlite3_stmt*& stmt, std::string& error) {
    const int rc = sqlite3_prepare_v3(mDb, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc == SQLITE_OK) return true;
    error = std::string("cannot prepare '") + sql + "': " + Describe(mDb, rc);
    return false;
}

bool PrefsStore::Run(sqlite3_stmt* stmt, std::string& error) {
    const int rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) error = Describe(mDb, rc);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

PrefsStore::OpenResult PrefsStore::Open(const std::string& path, std::map<std::string, PrefValue>& loaded,
                                        std::string& error) {
    Close();
    loaded.clear();
    int rc = sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "cannot open", error);
    sqlite3_extended_result_codes(mDb, 1);
    sqlite3_busy_timeout(mDb, kBusyTimeoutMs);

    // Identify the file before changing anything in it: a foreign database is set aside untouched.
    // This is the first read, so a file that is not a database at all fails here.
    std::string appId;
    std::string tables;
    rc = QueryOne(mDb, "PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = QueryOne(mDb, "SELECT count(*) FROM sqlite_schema", tables);
    if (rc != SQLITE_OK) return Fail(rc, "cannot read the schema", error);
    const bool fresh = appId == "0" && tables == "0";
    std::string text;
    if (!fresh) {
        if (appId != std::to_string(kApplicationId)) {
            return Reject("not a preferences store (application id " + appId + ")", error);
        }
        rc = QueryOne(mDb, "PRAGMA user_version", text);
        if (rc != SQLITE_OK) return Fail(rc, "cannot read the schema", error);
        if (text != std::to_string(kSchemaVersion)) return Reject("unknown schema version " + text, error);
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(mDb, kLoadSql, -1, &probe, nullptr);
        sqlite3_finalize(probe);
        // A file of ours without the expected table or columns is damaged, not merely unreachable.
        if ((rc & 0xff) == SQLITE_ERROR) return Reject(std::string("wrong schema (") + sqlite3_errmsg(mDb) + ")", error);
        if (rc != SQLITE_OK) return Fail(rc, "cannot read the schema", error);
        rc = QueryOne(mDb, "PRAGMA quick_check", text);
        if (rc != SQLITE_OK) return Fail(rc, "integrity check failed", error);
        if (text != "ok") return Reject("integrity check failed: " + text, error);
    }

    // WAL with full sync: a commit is durable once Save returns, and a crash at any point leaves the
    // previous commit.
    rc = QueryOne(mDb, "PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK) return Fail(rc, "cannot set the journal mode", error);
    if (text != "wal") {
        error = "write-ahead log unavailable (journal mode " + text + ")";
        Close();
        return OpenResult::Unavailable;
    }
    rc = QueryOne(mDb, "PRAGMA synchronous=FULL", text);
    if (rc != SQLITE_OK) return Fail(rc, "cannot set synchronous mode", error);

    if (fresh) {
        // A new, empty file: give it our table and mark it as ours in one transaction.
        char* msg = nullptr;
        const std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
            "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
            "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";"
            "COMMIT;";
        rc = sqlite3_exec(mDb, create.c_str(), nullptr, nullptr, &msg);
        sqlite3_free(msg);
        if (rc != SQLITE_OK) {
            sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
            return Fail(rc, "cannot create the table", error);
        }
    }

    sqlite3_stmt* load = nullptr;
    rc = sqlite3_prepare_v2(mDb, kLoadSql, -1, &load, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "cannot load", error);

    std::size_t skipped = 0;
    std::string firstSkipped;
    while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(load, 0));
        std::string key(keyText != nullptr ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(load, 0)));
        const sqlite3_int64 type = sqlite3_column_int64(load, 1);
        const int storage = sqlite3_column_type(load, 2);
        bool ok = false;
        if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(load, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                loaded[key] = static_cast<int>(v);
                ok = true;
            }
        } else if (type == static_cast<int>(PrefType::Float) &&
                   (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER || storage == SQLITE_NULL)) {
            // SQLite cannot hold a NaN as a number, so a NaN is written as NULL.
            loaded[key] = storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                 : static_cast<float>(sqlite3_column_double(load, 2));
            ok = true;
        } else if (type == static_cast<int>(PrefType::String) && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            const void* data = storage == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(load, 2))
                                                      : sqlite3_column_blob(load, 2);
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(load, 2));
            loaded[key] = std::string(data != nullptr ? static_cast<const char*>(data) : "", size);
            ok = true;
        }
        if (!ok) {
            if (skipped == 0) firstSkipped = key;
            ++skipped;
        }
    }
    sqlite3_finalize(load);
    if (rc != SQLITE_DONE) {
        loaded.clear();
        return Fail(rc, "cannot load", error);
    }

    if (!Prepare("BEGIN IMMEDIATE", mBegin, error) || !Prepare("COMMIT", mCommit, error) ||
        !Prepare("ROLLBACK", mRollback, error) ||
        !Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", mUpsert, error) ||
        !Prepare("DELETE FROM prefs WHERE key = ?1", mDelete, error) || !Prepare("DELETE FROM prefs", mClear, error)) {
        loaded.clear();
        const std::string reason = error;
        Close();
        error = reason;
        return OpenResult::Unavailable;
    }

    error.clear();
    if (skipped > 0) {
        // Reported to the caller as a note; the rows stay in the file until written over or deleted.
        error = std::to_string(skipped) + " stored value(s) of an unknown type or range ignored, first key '" +
                firstSkipped + "'";
    }
    return OpenResult::Ok;
}

void PrefsStore::Close() {
    for (sqlite3_stmt** s : {&mBegin, &mCommit, &mRollback, &mUpsert, &mDelete, &mClear}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (mDb != nullptr) {
        sqlite3_close_v2(mDb);
        mDb = nullptr;
    }
}

bool PrefsStore::Write(bool clearAll, const std::vector<Change>& changes, std::string& error) {
    if (mDb == nullptr) {
        error = "no store open";
        return false;
    }
    std::string reason;
    if (!Run(mBegin, reason)) {
        error = "cannot begin: " + reason;
        return false;
    }
    bool ok = !clearAll || Run(mClear, reason);
    for (std::size_t i = 0; ok && i < changes.size(); ++i) {
        const Change& c = changes[i];
        const std::string& key = *c.key;
        sqlite3_stmt* stmt = c.value == nullptr ? mDelete : mUpsert;
        int rc = BindText(stmt, 1, key);
        if (rc == SQLITE_OK && c.value != nullptr) rc = BindValue(stmt, *c.value);
        if (rc != SQLITE_OK) {
            reason = "cannot store key '" + key.substr(0, 64) + "': " + Describe(mDb, rc);
            sqlite3_clear_bindings(stmt);
            ok = false;
            break;
        }
        ok = Run(stmt, reason);
    }
    if (ok) ok = Run(mCommit, reason);
    if (!ok) {
        error = reason;
        // COMMIT can fail with the transaction still open (busy); never leave it open across frames.
        if (!sqlite3_get_autocommit(mDb)) {
            std::string ignored;
            Run(mRollback, ignored);
        }
        return false;
    }
    return true;
}

}  // namespace engine
