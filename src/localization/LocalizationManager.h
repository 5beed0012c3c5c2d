#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "localization/LocaValues.h"
#include "localization/LocaleIDsManager.h"

namespace brenlow::localization {

/// Every text the player sees, looked up by key in the language file chosen for the device.
/// The choice and the file are loaded once, at the first Init, GetLoca or file-name read.
class LocalizationManager {
public:
    LocalizationManager() = delete;

    /// Prefix of the text of a key the file does not hold.
    static constexpr std::string_view KEY_NOT_FOUND = "key_not_found: ";

    /// Chooses the language and loads its file, once per run (later calls do nothing).
    static void Init();
    /// Reads a language file's text (line breaks removed, logged, parsed) into `keys`, the first
    /// entry of a key winning; false after one error line when it is malformed or has no Keys
    /// (`name` names it in that line), `keys` then empty.
    static bool ReadLanguageFile(std::string_view resourceText, std::string_view name,
                                 std::unordered_map<std::string, LocaValues>& keys);
    /// The text for `needKey` (exact, case-sensitive), or "key_not_found: " + the key.
    static std::string GetLoca(const std::string& needKey);
    /// True once a language file has been loaded (or found missing).
    static bool IsLoaded() { return sLoaded; }

    /// The device language code.
    static std::string DeviceLanguageCode();
    /// The device region code.
    static std::string DeviceRegionCode();
    /// The device script code.
    static std::string DeviceScriptCode();
    /// The chosen language file.
    static std::string SelectedLanguageFileName();

    /// Forgets the choice and the texts, so the next use chooses again (tests).
    static void Reset();

private:
    static LocaleIDsManager& Ids();
    static inline bool sLoaded = false;
    static inline std::unordered_map<std::string, LocaValues> language_file_keys;
};

}  // namespace brenlow::localization
