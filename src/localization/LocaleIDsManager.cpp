/*
 * Turns the device's language, region and script codes into the name of a language file. Init
 * loads the table, copies the device codes and keeps the chosen entry together with its file
 * names. The file-name getters run Init on demand, whereas the device-code getters only log an
 * error and return an empty string until it has run.
 */
#include "localization/LocaleIDsManager.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceText.h"
#include "engine/resources/Resources.h"
#include "localization/VexTools.h"

namespace brenlow::localization {

namespace {

// Folds only A to Z, so the result does not depend on the process locale; "PT" becomes "pt" and
// all other bytes stay as they are.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool Same(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

}  // namespace

std::string LocaleIDsManager::RemoveLineBreaks(std::string_view text) { return engine::ResourceText::RemoveLineBreaks(text); }

LangIDsData LocaleIDsManager::ReadLanguageTable(std::string_view resourceText) {
    const std::string json = RemoveLineBreaks(resourceText);
    engine::Log::Info("got json loca:" + json);
    auto table = engine::JsonRecord::FromJson<LangIDsData>(json, "LocaleIDsManager");
    return table ? std::move(*table) : LangIDsData{};
}

// Each pass scans the whole table before a looser one starts, so a precise entry wins even when it
// stands after a general one; within a pass the first match wins. The result points into `table`
// and is valid only while that vector is left unchanged.
const LangData* LocaleIDsManager::ChooseEntry(const std::vector<LangData>& table, const DeviceLocaleData& device) {
    for (const LangData& e : table)
        if (Same(e.language_code, device.LangCode) && Same(e.region_code, device.RegionCode) &&
            Same(e.script_code, device.ScriptCode))
            return &e;
    for (const LangData& e : table)
        if (Same(e.language_code, device.LangCode) && e.region_code.empty() && Same(e.script_code, device.ScriptCode))
            return &e;
    // For example, device zh/TW/Hant with the entries zh/any/Hans and zh/any/any fails the first
    // two passes and gets the second entry here. An empty script in an entry acts as a wildcard
    // only in this pass; earlier it equals only an empty device script.
    for (const LangData& e : table)
        if (Same(e.language_code, device.LangCode) && e.region_code.empty() && e.script_code.empty()) return &e;
    for (const LangData& e : table)
        if (e.is_default == 1) return &e;
    return nullptr;
}

void LocaleIDsManager::Init() {
    // Cleared first, so that a repeated Init whose resource is missing does not choose from the
    // former table.
    mLangIDs = {};
    if (auto text = engine::Resources::LoadText(LANG_IDS_RESOURCE)) mLangIDs = ReadLanguageTable(*text);

    const vextools::VexTools::DeviceLanguageData device = vextools::VexTools::GetAndroidDeviceLanguageData();
    mDeviceLocaleData.LangCode = device.LangCode;
    mDeviceLocaleData.RegionCode = device.RegionCode;
    mDeviceLocaleData.ScriptCode = device.ScriptCode;

    mCurLangData.reset();
    mCurLocalizationFileName.clear();
    mCurLevelDescriptionFileName.clear();
    if (const LangData* entry = ChooseEntry(mLangIDs.IDS, mDeviceLocaleData)) {
        mCurLangData = *entry;
        mCurLocalizationFileName = entry->localization_file;
        mCurLevelDescriptionFileName = entry->level_description_file;
    } else {
        engine::Log::Error("[LocaleIDsManager] no language entry fits the device and the table has no default entry");
    }
    // Set even when no entry was chosen, so the getters return the empty name without loading the
    // table again.
    mInited = true;
}

bool LocaleIDsManager::CheckInited() const {
    if (!mInited) engine::Log::Error("[LocaleIDsManager] Not Initialized!!!");
    return mInited;
}

std::string LocaleIDsManager::GetDeviceLanguageCode() const {
    return CheckInited() ? mDeviceLocaleData.LangCode : std::string();
}

std::string LocaleIDsManager::GetDeviceRegionCode() const {
    return CheckInited() ? mDeviceLocaleData.RegionCode : std::string();
}

std::string LocaleIDsManager::GetDeviceScriptCode() const {
    return CheckInited() ? mDeviceLocaleData.ScriptCode : std::string();
}

std::string LocaleIDsManager::GetLocalizationFileName() {
    if (!mInited) Init();
    return mCurLocalizationFileName;
}

std::string LocaleIDsManager::GetLevelDescriptionFileName() {
    if (!mInited) Init();
    return mCurLevelDescriptionFileName;
}

}  // namespace brenlow::localization
