/*
 * Holds the fixed table of settings switches and finds a row by its object name. Each row carries
 * plain function pointers to a getter and a setter of GlobalGameData, so code walking the table
 * can read and store any setting without a case for each.
 */
#include "ui/SettingsSwitches.h"

#include "game/state/GlobalGameData.h"

namespace brenlow::ui {

using game::GlobalGameData;
using Types = analytics::gameevents::GameEventsAnalyticsManager::SettingsTypes;

const std::vector<SettingsSwitches::Switch>& SettingsSwitches::All() {
    // Built on the first call and kept from then on, so references to rows stay valid. The braces
    // fill Switch in the order of its fields: a field added or moved there must be matched in
    // every row.
    static const std::vector<Switch> rows = {
        {"SoundsToggle", "icons/sound_on", "icons/sound_off", "key_settings_sound", &GlobalGameData::SoundsEnabled,
         &GlobalGameData::SetSoundsEnabled, Types::sounds, true},
        {"MusicToggle", "icons/music_on", "icons/music_off", "key_settings_music", &GlobalGameData::MusicEnabled,
         &GlobalGameData::SetMusicEnabled, Types::music, true},
        {"VibroToggle", "icons/vibration", "icons/vibration_off", "key_settings_vibration", &GlobalGameData::VibroEnabled,
         &GlobalGameData::SetVibroEnabled, Types::vibro, false},
        // The look's switches are the player's own and not reported.
        {"LeftHandedToggle", "icons/left_handed", "icons/left_handed_off", "key_settings_left_handed",
         &GlobalGameData::LeftHanded, &GlobalGameData::SetLeftHanded, std::nullopt, false},
        {"DarkThemeToggle", "icons/dark_theme", "icons/dark_theme_off", "key_settings_dark", &GlobalGameData::DarkTheme,
         &GlobalGameData::SetDarkTheme, std::nullopt, false},
    };
    return rows;
}

// Compares the whole name, case included: "MusicToggle" gives 1. Check for −1 before using the
// result as an index into All().
int SettingsSwitches::IndexOf(const std::string& object) {
    const auto& rows = All();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].object == object) return static_cast<int>(i);
    return -1;
}

}  // namespace brenlow::ui
