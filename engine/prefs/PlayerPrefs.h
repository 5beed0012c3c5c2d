#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PrefValue.h"

namespace engine {

/// The game's key-value preferences: an in-memory view over one SQLite file, written durably by Save.
/// Main thread only. Set and Delete change the view; Save writes every change since the last save in one
/// transaction, so a crash or power loss leaves the last saved state. Without an open store everything
/// works in memory and Save reports false.
class PlayerPrefs {
public:
    /// One stored key, for dumping state.
    struct Entry {
        std::string key;   ///< the key as given
        PrefType type;     ///< the type it was written as
        PrefValue value;   ///< the value
        /// The value as text (see PrefValueText).
        std::string Text() const { return PrefValueText(value); }
    };

    /// Opens or creates the store file (and its folder) and loads every key in one query. A file that is
    /// not a preferences store or is corrupt is renamed to "<file>.corrupt-<n>" and a new store is
    /// started. Unsaved changes made before Open are kept on top of what is loaded. False if no store
    /// could be opened (the view then lives in memory only).
    static bool Open(const std::string& filePath);
    /// Saves pending changes, closes the store and empties the view; changes that could not be saved
    /// are dropped with a warning line.
    static void Close();
    /// Close for an open store; without one, empties the in-memory view without a word (the
    /// engine's reset).
    static void Reset();
    /// True while a store file is open.
    static bool IsOpen();

    /// Sets an integer value.
    static void SetInt(const std::string& key, int value);
    /// The integer stored under key, or def if it is absent or was written as another type.
    static int GetInt(const std::string& key, int def = 0);
    /// Sets a float value.
    static void SetFloat(const std::string& key, float value);
    /// The float stored under key, or def if it is absent or was written as another type.
    static float GetFloat(const std::string& key, float def = 0.0f);
    /// Sets a string value.
    static void SetString(const std::string& key, const std::string& value);
    /// The string stored under key, or def if it is absent or was written as another type.
    static std::string GetString(const std::string& key, const std::string& def = "");
    /// True if the key holds a value of any type.
    static bool HasKey(const std::string& key);
    /// The type the key's value was written as, or none when the key is absent.
    static std::optional<PrefType> TypeOf(const std::string& key);
    /// Removes one key.
    static void DeleteKey(const std::string& key);
    /// Removes every key.
    static void DeleteAll();
    /// Writes every change since the last save in one durable transaction; true when nothing is left
    /// unsaved. Does no disk work when nothing changed. False (logged once) when no store is open.
    static bool Save();
    /// True if there are changes that Save has not written yet.
    static bool HasUnsavedChanges();

    /// Every key with its type and value, sorted by key.
    static std::vector<Entry> AllEntries();
};

}  // namespace engine
