/*
 * Serves texts by key from one language file held in a map. The first lookup triggers Init, which
 * asks the shared LocaleIDsManager for the file name, parses that file and replaces the map.
 * Choosing the language and loading its texts are separate steps: the device-code and file-name
 * getters cause only the choice, while GetLoca causes both. Reset undoes both together.
 */
#include "localization/LocalizationManager.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/resources/Resources.h"

namespace brenlow::localization {

// A function-local static is built on the first call, so it does not depend on the initialisation
// order of other files' globals.
LocaleIDsManager& LocalizationManager::Ids() {
    static LocaleIDsManager s_LocaleIdsmanager;
    return s_LocaleIdsmanager;
}

void LocalizationManager::Reset() {
    // A fresh manager is not initialised, so the next file-name read loads the table and reads the
    // device locale again.
    Ids() = LocaleIDsManager();
    language_file_keys.clear();
    sLoaded = false;
}

void LocalizationManager::Init() {
    // The choice and the file are made once per run; later calls find them in place.
    if (sLoaded) return;
    const std::string fileName = Ids().GetLocalizationFileName();
    // Filled apart and then moved into place. It stays empty when the name is empty, the resource
    // is missing or the parse fails, and each lookup then returns the prefixed key.
    std::unordered_map<std::string, LocaValues> keys;
    if (fileName.empty()) {
        engine::Log::Error("[LocalizationManager] no language file was chosen; every text shows its key");
    } else if (auto text = engine::Resources::LoadText("loca/main/" + fileName)) {
        ReadLanguageFile(*text, "loca/main/" + fileName, keys);
    }
    language_file_keys = std::move(keys);
    // Set after a failed load too; otherwise every GetLoca would try the file again and repeat the
    // error lines.
    sLoaded = true;
    engine::Log::Info("[LocalizationManager inited] DeviceLangCode:" + Ids().GetDeviceLanguageCode() +
                      "; DeviceRegionCode:" + Ids().GetDeviceRegionCode() +
                      "; DeviceScriptCode:" + Ids().GetDeviceScriptCode() + "; LoadedFile:" + fileName);
}

bool LocalizationManager::ReadLanguageFile(std::string_view resourceText, std::string_view name,
                                           std::unordered_map<std::string, LocaValues>& keys) {
    keys.clear();
    const std::string json = LocaleIDsManager::RemoveLineBreaks(resourceText);
    engine::Log::Info("got json loca:" + json);
    std::string why;
    const auto value = engine::JsonRecord::Parse(json, &why);
    if (!value) {
        engine::JsonRecord::LogError("LocalizationManager", why);
        return false;
    }
    // A file without its Keys would silently show every key; it is a content error of its own.
    if (!value->is_object() || !value->contains("Keys")) {
        engine::Log::Error("[LocalizationManager] " + std::string(name) + " has no Keys; every text shows its key");
        return false;
    }
    LocaFileData file;
    if (!engine::JsonRecord::ReadInto(*value, file, &why)) {
        engine::JsonRecord::LogError("LocalizationManager", why);
        return false;
    }
    keys.reserve(file.Keys.size());
    // The map copies the key into its node before the entry is moved into the value, so reading
    // entry.key and moving the entry in one call works.
    for (LocaValues& entry : file.Keys) {
        // The first entry of a key wins.
        keys.try_emplace(entry.key, std::move(entry));
    }
    return true;
}

std::string LocalizationManager::GetLoca(const std::string& needKey) {
    if (!sLoaded) Init();
    const auto it = language_file_keys.find(needKey);
    // A key whose value is empty counts as found and gives an empty text, without the prefix.
    if (it != language_file_keys.end()) return it->second.value;
    return std::string(KEY_NOT_FOUND) + needKey;
}

std::string LocalizationManager::DeviceLanguageCode() {
    // Called for its side effect: it makes the choice if needed, because the device-code getter
    // does not initialise and would log an error and return an empty string.
    Ids().GetLocalizationFileName();
    return Ids().GetDeviceLanguageCode();
}

std::string LocalizationManager::DeviceRegionCode() {
    Ids().GetLocalizationFileName();
    return Ids().GetDeviceRegionCode();
}

std::string LocalizationManager::DeviceScriptCode() {
    Ids().GetLocalizationFileName();
    return Ids().GetDeviceScriptCode();
}

std::string LocalizationManager::SelectedLanguageFileName() { return Ids().GetLocalizationFileName(); }

// The engine's reset (tests, tools) forgets the language and its texts.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&LocalizationManager::Reset);

}  // namespace brenlow::localization
