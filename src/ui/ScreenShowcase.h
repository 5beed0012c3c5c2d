#pragma once

#include <string>
#include <vector>

namespace brenlow::ui {

/// Puts the interface into each of its telling states on simulated time, for screenshots and their
/// golden images: the caller gives a fresh scene (engine modules installed), calls Stage and then
/// draws the frame.
class ScreenShowcase {
public:
    /// The states, in showing order: "prestart_50", "preloader_indicator", "preloader_37",
    /// "level_play", "level_solved", "next_level", "info_popup", the popups of the other
    /// screens: "rate_popup", "settings_popup", "daily_hint_popup", "need_load_popup", the placeholder
    /// ad "fake_ad", and the tutorial and reward pieces: "tutorial_overlay", "iq_meter", "progress_bar",
    /// "flying_objects", a finger holding the info popup's button, "button_pressed", and variants with
    /// a switch of the look set: the level in play for a left-handed player, "level_play_left_handed",
    /// and in the dark theme "level_play_dark", "settings_popup_dark" and "next_level_dark"; and the
    /// settings card slid out: "settings_panel".
    static const std::vector<std::string>& StateNames();
    /// Builds the screens and plays frames until `state` shows; `levelPictures` is the level's picture
    /// prefix (`<prefix>_bg.svg`, `<prefix>_region.svg`) drawn between the panels as the level. False (with an error line) for an unknown state.
    static bool Stage(const std::string& state, const std::string& levelPictures);
};

}  // namespace brenlow::ui
