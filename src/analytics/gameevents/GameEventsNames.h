#pragma once

#include <optional>
#include <string_view>

namespace brenlow::analytics::gameevents {

/// The product events. The enumerator name is the name the services receive; the number appears in
/// storage keys and never changes (gaps are numbers this game does not use).
enum class GameEventsNames {
    video_ads_available = 0,
    video_ads_started = 1,
    video_ads_watch = 2,
    ad_interstitial_start = 3,
    ad_interstitial_show = 4,
    ad_rewarded_start = 5,
    ad_rewarded_show = 6,
    rate_us_popup_show = 12,
    rate_us = 13,
    level_start = 14,
    level_finish = 15,
    bonus_levels_enter = 16,
    game_start_level = 17,
    game_complete_level = 18,
    game_complete_step = 19,
    game_fail_level = 20,
    tutorial = 21,
    tutorial_level = 22,
    game_entered_pushchecker = 23,
    level_lose_popup = 24,
    life_popup = 25,
    chest_reward = 26,
    game_started = 27,
    popup_show = 28,
    check_internet_popup = 29,
    level_state = 32,
    settings = 33,
    activity = 34,
    session = 35,
    bi_install = 36,
    ab_group_main = 37,
    user_props_debug = 39,
};

/// The event name sent to the services ("" for a number that names no event).
std::string_view GameEventsNamesName(GameEventsNames name);
/// The event with this number, or none for an unassigned number.
std::optional<GameEventsNames> GameEventsNamesFromNumber(int number);

}  // namespace brenlow::analytics::gameevents
