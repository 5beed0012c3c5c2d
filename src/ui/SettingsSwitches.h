#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analytics/gameevents/GameEventsAnalyticsManager.h"

namespace brenlow::ui {

/// The switches of the settings panel, top to bottom: a new switch is one row of the table in
/// SettingsSwitches.cpp (its object name, its icons, its caption, where its value lives, how it is
/// reported); the panel builds, refreshes and reports every row the same way.
class SettingsSwitches {
public:
    /// One switch.
    struct Switch {
        std::string object;     ///< the switch's object name, which scenarios tap ("SoundsToggle")
        std::string iconOn;     ///< its icon while on, under assets/ui
        std::string iconOff;    ///< its icon while off
        std::string captionKey; ///< the localisation key of its caption
        bool (*get)() = nullptr;      ///< reads the stored value
        void (*set)(bool) = nullptr;  ///< stores a value (saved at once)
        /// The type its changes are reported under in the "settings" event; none: not reported.
        std::optional<analytics::gameevents::GameEventsAnalyticsManager::SettingsTypes> reportAs;
        /// Offered only while the configuration offers sound and music (SoundsAndMusicActive).
        bool soundAndMusic = false;
    };

    SettingsSwitches() = delete;

    /// Every row, top to bottom.
    static const std::vector<Switch>& All();
    /// The index of the row whose object is `object`, or −1.
    static int IndexOf(const std::string& object);
};

}  // namespace brenlow::ui
