#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/DeviceLocaleData.h"
#include "localization/LangData.h"

namespace brenlow::localization {

/// Reads the device locale and picks the language file from the language table.
class LocaleIDsManager {
public:
    /// Resource of the language table.
    static constexpr std::string_view LANG_IDS_RESOURCE = "loca/lang_ids";

    /// Loads the table, reads the device locale and chooses the entry.
    void Init();
    /// True once the choice has been made.
    bool IsInited() const { return mInited; }
    /// The device language code (error line before Init).
    std::string GetDeviceLanguageCode() const;
    /// The device region code (error line before Init).
    std::string GetDeviceRegionCode() const;
    /// The device script code (error line before Init).
    std::string GetDeviceScriptCode() const;
    /// The chosen language file name, choosing first if needed ("" when nothing could be chosen).
    std::string GetLocalizationFileName();
    /// The chosen entry's second file name, choosing first if needed.
    std::string GetLevelDescriptionFileName();

    /// The entry for a device locale: same language, region and script; else same language and
    /// script with an any-region entry; else same language with an any-region, any-script entry;
    /// else the first default entry. Codes compare case-insensitively. Null when none fits.
    static const LangData* ChooseEntry(const std::vector<LangData>& table, const DeviceLocaleData& device);
    /// Text with every run of line breaks removed, as the resources are read.
    static std::string RemoveLineBreaks(std::string_view text);
    /// The language table from its resource's text (line breaks removed, logged, parsed); empty
    /// after one error line when it is malformed.
    static LangIDsData ReadLanguageTable(std::string_view resourceText);

private:
    bool CheckInited() const;

    bool mInited = false;
    std::string mCurLocalizationFileName;
    std::string mCurLevelDescriptionFileName;
    LangIDsData mLangIDs;
    std::optional<LangData> mCurLangData;
    DeviceLocaleData mDeviceLocaleData;
};

}  // namespace brenlow::localization
