#pragma once

#include <string>
#include <vector>

namespace brenlow::localization {

/// One entry of the language table: which device locale it serves and its language file.
struct LangData {
    std::string language_code;           ///< language as the device reports it (en, pt, zh)
    std::string region_code;             ///< region; empty for any region
    std::string script_code;             ///< script; empty for any script
    std::string localization_file;       ///< file name under "loca/main/"
    std::string level_description_file;  ///< a second file name, kept but not used
    int is_default = 0;                  ///< 1: used when no entry matches

    /// Field list for JSON.
    template <class V>
    void Fields(V& v) {
        v("language_code", language_code);
        v("region_code", region_code);
        v("script_code", script_code);
        v("localization_file", localization_file);
        v("level_description_file", level_description_file);
        v("is_default", is_default);
    }
};

/// The language table ("loca/lang_ids").
struct LangIDsData {
    std::vector<LangData> IDS;  ///< the entries, in choosing order

    /// Field list for JSON.
    template <class V>
    void Fields(V& v) {
        v("IDS", IDS);
    }
};

}  // namespace brenlow::localization
