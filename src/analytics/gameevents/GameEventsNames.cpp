/*
 * Maps each product event to the text sent to the services, and turns stored numbers back into
 * events. One constant table serves both directions: each lookup walks it from the start and stops
 * at the first match. An event missing from the table would be sent with an empty name and would
 * not be recognised by its number.
 */
#include "analytics/gameevents/GameEventsNames.h"

#include <array>
#include <utility>

namespace brenlow::analytics::gameevents {

namespace {

using G = GameEventsNames;
// The size is written out, so it must grow with each new row; more rows than the size do not
// compile.
constexpr std::array<std::pair<G, std::string_view>, 32> kNames = {{
    {G::video_ads_available, "video_ads_available"},
    {G::video_ads_started, "video_ads_started"},
    {G::video_ads_watch, "video_ads_watch"},
    {G::ad_interstitial_start, "ad_interstitial_start"},
    {G::ad_interstitial_show, "ad_interstitial_show"},
    {G::ad_rewarded_start, "ad_rewarded_start"},
    {G::ad_rewarded_show, "ad_rewarded_show"},
    {G::rate_us_popup_show, "rate_us_popup_show"},
    {G::rate_us, "rate_us"},
    {G::level_start, "level_start"},
    {G::level_finish, "level_finish"},
    {G::bonus_levels_enter, "bonus_levels_enter"},
    {G::game_start_level, "game_start_level"},
    {G::game_complete_level, "game_complete_level"},
    {G::game_complete_step, "game_complete_step"},
    {G::game_fail_level, "game_fail_level"},
    {G::tutorial, "tutorial"},
    {G::tutorial_level, "tutorial_level"},
    {G::game_entered_pushchecker, "game_entered_pushchecker"},
    {G::level_lose_popup, "level_lose_popup"},
    {G::life_popup, "life_popup"},
    {G::chest_reward, "chest_reward"},
    {G::game_started, "game_started"},
    {G::popup_show, "popup_show"},
    {G::check_internet_popup, "check_internet_popup"},
    {G::level_state, "level_state"},
    {G::settings, "settings"},
    {G::activity, "activity"},
    {G::session, "session"},
    {G::bi_install, "bi_install"},
    {G::ab_group_main, "ab_group_main"},
    {G::user_props_debug, "user_props_debug"},
}};

}  // namespace

std::string_view GameEventsNamesName(GameEventsNames name) {
    for (const auto& [value, text] : kNames)
        if (value == name) return text;
    return "";
}

// Checks the number against the table instead of casting it, so gaps in the enum are refused: 12
// gives rate_us_popup_show, while 7 gives none.
std::optional<GameEventsNames> GameEventsNamesFromNumber(int number) {
    for (const auto& [value, text] : kNames)
        if (static_cast<int>(value) == number) return value;
    return std::nullopt;
}

}  // namespace brenlow::analytics::gameevents
