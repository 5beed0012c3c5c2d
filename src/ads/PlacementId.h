#pragma once

#include <string_view>

namespace brenlow::ads {

/// Where in the game an ad is asked for; the enumerator names are the texts analytics receives.
enum class PlacementId {
    banner = 0,
    start_level_start = 1,
    game_restart = 2,
    game_next_level_before = 3,
    game_next_level = 4,
    pause_restart = 5,
    pause_resume = 6,
    Add_Time = 7,
    Hint = 8,
    bonus_level_unlock = 9,
};

/// The enumerator name of a placement ("" for a value outside the enumeration).
constexpr std::string_view PlacementIdName(PlacementId placement) {
    switch (placement) {
        case PlacementId::banner: return "banner";
        case PlacementId::start_level_start: return "start_level_start";
        case PlacementId::game_restart: return "game_restart";
        case PlacementId::game_next_level_before: return "game_next_level_before";
        case PlacementId::game_next_level: return "game_next_level";
        case PlacementId::pause_restart: return "pause_restart";
        case PlacementId::pause_resume: return "pause_resume";
        case PlacementId::Add_Time: return "Add_Time";
        case PlacementId::Hint: return "Hint";
        case PlacementId::bonus_level_unlock: return "bonus_level_unlock";
    }
    return "";
}

}  // namespace brenlow::ads
