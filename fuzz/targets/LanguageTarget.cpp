// The language table and the language files: line breaks removed, parsed, an entry chosen for a few
// device locales, the texts read into their dictionary.
#include <unordered_map>

#include "FuzzTarget.h"
#include "localization/LocaleIDsManager.h"
#include "localization/LocalizationManager.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

int FuzzLanguageTable(const std::uint8_t* data, std::size_t size) {
    using brenlow::localization::DeviceLocaleData;
    using brenlow::localization::LocaleIDsManager;
    const auto table = LocaleIDsManager::ReadLanguageTable(Text(data, size));
    const DeviceLocaleData devices[] = {{"en", "", "US"}, {"pt", "", "BR"}, {"zh", "Hant", "TW"}, {"", "", ""}, {"EN", "", ""}};
    for (const DeviceLocaleData& device : devices) {
        const auto* entry = LocaleIDsManager::ChooseEntry(table.IDS, device);
        Require(!entry || (entry >= table.IDS.data() && entry < table.IDS.data() + table.IDS.size()),
                "the chosen entry is one of the table's");
    }
    return 0;
}

int FuzzLanguageFile(const std::uint8_t* data, std::size_t size) {
    using brenlow::localization::LocalizationManager;
    using brenlow::localization::LocaValues;
    std::unordered_map<std::string, LocaValues> keys;
    const bool ok = LocalizationManager::ReadLanguageFile(Text(data, size), "fuzz", keys);
    Require(ok || keys.empty(), "a refused file yields no texts");
    return 0;
}

}  // namespace quarrow::fuzz
