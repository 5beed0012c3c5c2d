// The catalogue of product events: one function per event, each building its parameters in the
// order the analytics reports expect and posting them through the pipeline.
#include <array>
#include <string>

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "engine/app/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GlobalGameData.h"
#include "localization/VexTools.h"

namespace brenlow::analytics::gameevents {

namespace {

using M = GameEventsAnalyticsManager;

// Looks up an enumerator's text by its number. An index below 0 or at or past N gives an empty
// string instead of reading outside the array: with five names, 4 returns the last one, while 5
// and -1 return "". The sign test has to come before the cast, because -1 cast to size_t turns
// into a huge value.
template <std::size_t N>
std::string NameOf(const std::array<const char*, N>& names, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[static_cast<std::size_t>(index)] : "";
}

// The Text overloads are picked by enum type, and the enumerator's number is the index into the
// table. The order of the strings must therefore follow the order of the enum; inserting an
// enumerator in the middle without a matching string here would shift the texts after it.
std::string Text(M::VideoAdsAvailableResultTypes v) {
    static constexpr std::array<const char*, 5> n = {"success", "not_available", "min_interval_interstitital",
                                                     "min_interval_rewarded", "game_design"};
    return NameOf(n, static_cast<int>(v));
}
std::string Text(M::VideoAdsStartedResult v) {
    static constexpr std::array<const char*, 2> n = {"start", "cancel"};
    return NameOf(n, static_cast<int>(v));
}
std::string Text(M::LevelFinishResultTypes v) {
    static constexpr std::array<const char*, 4> n = {"win", "lose", "restart", "game_closed"};
    return NameOf(n, static_cast<int>(v));
}
// Win, restart and game_closed also appear among the finish results, but at other positions:
// restart is index 2 there and 3 here. The two enums therefore cannot share a table, nor can a
// value of one be cast to the other.
std::string Text(M::LevelFinishReasonTypes v) {
    static constexpr std::array<const char*, 5> n = {"win", "time_up", "bomb", "restart", "game_closed"};
    return NameOf(n, static_cast<int>(v));
}
// These texts are not sent alone; they become the tail of step_name in the tutorial event,
// capitals included.
std::string Text(M::TutorialStepTypes v) {
    static constexpr std::array<const char*, 2> n = {"Level1", "Hint"};
    return NameOf(n, static_cast<int>(v));
}
std::string Text(M::TutorialLevelStepTypes v) {
    static constexpr std::array<const char*, 2> n = {"bonus_gameplay", "bonus_section"};
    return NameOf(n, static_cast<int>(v));
}
std::string Text(M::PopupShowTypes v) {
    static constexpr std::array<const char*, 5> n = {"settings", "faq", "gdpr", "watch_ad_to_end", "ATT"};
    return NameOf(n, static_cast<int>(v));
}
std::string Text(M::PopupShowStatus v) {
    static constexpr std::array<const char*, 3> n = {"show", "close", "accept"};
    return NameOf(n, static_cast<int>(v));
}
std::string Text(M::LevelStates v) {
    static constexpr std::array<const char*, 2> n = {"pause", "resume"};
    return NameOf(n, static_cast<int>(v));
}
std::string Text(M::SettingsTypes v) {
    static constexpr std::array<const char*, 3> n = {"sounds", "music", "vibro"};
    return NameOf(n, static_cast<int>(v));
}
// "on" is index 0 and "off" index 1, the reverse of a bool. Casting true to this enum would report
// "off", so callers have to choose the enumerator explicitly.
std::string Text(M::SettingsStatus v) {
    static constexpr std::array<const char*, 2> n = {"on", "off"};
    return NameOf(n, static_cast<int>(v));
}
std::string Text(M::ActivityStatus v) {
    static constexpr std::array<const char*, 2> n = {"active", "idle"};
    return NameOf(n, static_cast<int>(v));
}
// The capitals here do not reach the event, since the sender of ab_group_main lowercases the text
// first.
std::string Text(M::ABGroupActionTypes v) {
    static constexpr std::array<const char*, 2> n = {"Add", "Remove"};
    return NameOf(n, static_cast<int>(v));
}

// The ads-watched counter lives in the ad manager; it writes the store on every change, so the
// stored value is the current one.
constexpr const char* kAdsViewsCountKey = "quarrow_ads_views_count";

// Adds the two optional ad details to a map the caller is still filling. An empty string means the
// detail is unknown, and its key is then left out rather than sent blank, so a report can tell a
// missing network from a named one. It runs after the fixed parameters, which keeps them in the
// same order whether or not these two follow.
void AddNetworkAndCreative(engine::ParamMap& params, const std::string& networkName, const std::string& creativeId) {
    if (!networkName.empty()) params.Set("networkname", networkName);
    if (!creativeId.empty()) params.Set("creative_id", creativeId);
}

}  // namespace

// The views point at string literals, so they stay valid for the whole run and need no copy. The
// switch has no default, which lets a compiler with switch warnings point out an ad type added
// later; a value outside the three cases falls through to the empty text.
std::string_view GameEventsAnalyticsManager::AdTypeToString(ads::AdTypes type) {
    switch (type) {
        case ads::AdTypes::Rewarded: return "rewarded";
        case ads::AdTypes::Interstitial: return "interstitial";
        case ads::AdTypes::Banner: return "banner";
    }
    return "";
}

// Tests run from the highest threshold down, so the first match is the right group. Each group
// starts one above the round number in its label: 60 fails the test for 61 and lands in 50_60,
// while 61 goes to 60_70. Rates above 100 stay in the top group, and 10 or less, zero and
// negatives included, falls to the bottom one.
std::string_view GameEventsAnalyticsManager::FpsGroupLabel(int fps) {
    if (fps >= 91) return LABEL_FPS_90_100;
    if (fps >= 81) return LABEL_FPS_80_90;
    if (fps >= 71) return LABEL_FPS_70_80;
    if (fps >= 61) return LABEL_FPS_60_70;
    if (fps >= 51) return LABEL_FPS_50_60;
    if (fps >= 41) return LABEL_FPS_40_50;
    if (fps >= 31) return LABEL_FPS_30_40;
    if (fps >= 21) return LABEL_FPS_20_30;
    if (fps >= 11) return LABEL_FPS_10_20;
    return LABEL_FPS_0_10;
}

// Joins the codes as language, script, region, although the arguments come as language, region,
// script. For "zh", "TW", "Hant" the result is "zh_Hant_TW"; with an empty script, "en" and "US"
// give "en_US". All three are plain strings, so swapped arguments would compile and quietly change
// the reported value.
std::string GameEventsAnalyticsManager::DeviceLangText(const std::string& langCode, const std::string& regionCode,
                                                       const std::string& scriptCode) {
    std::string text = langCode;
    if (!scriptCode.empty()) text += "_" + scriptCode;
    if (!regionCode.empty()) text += "_" + regionCode;
    return text;
}

// Reports whether an ad could be shown when asked for. Successes go through each time, but other
// results are limited to one per placement within AVAILABILITY_THROTTLE_SECONDS, so repeated
// polling does not flood the reports. The limit is keyed by placement alone: a failure with a
// different reason or ad type at the same placement is held back by the same window.
void GameEventsAnalyticsManager::SendEvent__video_ads_available(ads::AdTypes ad_type, ads::PlacementId placement,
                                                                VideoAdsAvailableResultTypes result,
                                                                const std::string& networkName,
                                                                const std::string& creativeId, bool connection) {
    // A success skips the whole block, so it neither waits for the window nor restarts it. A
    // failure just after a success is still measured from the previous reported failure.
    if (result != VideoAdsAvailableResultTypes::success) {
        const engine::DateTime now = engine::DateTime::UtcNow();
        const auto it = sLastAvailabeCheck.find(placement);
        if (it != sLastAvailabeCheck.end()) {
            // The elapsed time may be negative, because UtcNow follows the device clock. If the
            // clock moved back 300 seconds, elapsed is about -300, the first half of the test
            // fails, and the event is sent and the new time stored.
            const double elapsed = (now - it->second).TotalSeconds();
            // A clock set back is not a reason to stay silent for the time it was set back by.
            if (elapsed >= 0 && elapsed < AVAILABILITY_THROTTLE_SECONDS) return;
        }
        // Stored only when the event goes out. A suppressed call has already returned, so steady
        // polling does not push the window forward, and one failure gets through each time it runs
        // out.
        sLastAvailabeCheck[placement] = now;
    }
    engine::ParamMap params;
    params.Set("ad_type", AdTypeToString(ad_type));
    params.Set("placement", ads::PlacementIdName(placement));
    params.Set("result", Text(result));
    params.Set("connection", connection);
    AddNetworkAndCreative(params, networkName, creativeId);
    AddEvent(EventData(GameEventsNames::video_ads_available, params));
}

void GameEventsAnalyticsManager::SendEvent__video_ads_started(ads::AdTypes ad_type, ads::PlacementId placement,
                                                              VideoAdsStartedResult result,
                                                              const std::string& networkName,
                                                              const std::string& creativeId, bool connection) {
    engine::ParamMap params;
    params.Set("ad_type", AdTypeToString(ad_type));
    params.Set("placement", ads::PlacementIdName(placement));
    params.Set("result", Text(result));
    params.Set("connection", connection);
    AddNetworkAndCreative(params, networkName, creativeId);
    AddEvent(EventData(GameEventsNames::video_ads_started, params));
}

// Builds the parameters shared by the immediate and the late form of the watch event, so both
// report the same keys in the same order. A parameter added here reaches both.
engine::ParamMap GameEventsAnalyticsManager::VideoAdsWatchParams(ads::AdTypes ad_type, ads::PlacementId placement,
                                                                 int level_number, const std::string& level_name,
                                                                 int played_levels_count, int level_loop,
                                                                 ads::AdShowResTypes result,
                                                                 const std::string& networkName,
                                                                 const std::string& creativeId, bool connection) {
    engine::ParamMap params;
    params.Set("ad_type", AdTypeToString(ad_type));
    params.Set("placement", ads::PlacementIdName(placement));
    params.Set("level_number", level_number);
    params.Set("level_name", level_name);
    params.Set("level_count", played_levels_count);
    // One result is renamed for the reports: ClickAndWatch is sent as "clicked", and the others
    // keep the name from AdShowResTypesName.
    params.Set("result", result == ads::AdShowResTypes::ClickAndWatch ? std::string_view("clicked")
                                                                      : ads::AdShowResTypesName(result));
    params.Set("connection", connection);
    // A negative loop number means there is none to report, and the key is omitted. Zero is a real
    // value and is sent.
    if (level_loop >= 0) params.Set("level_loop", level_loop);
    AddNetworkAndCreative(params, networkName, creativeId);
    return params;
}

void GameEventsAnalyticsManager::SendEvent__video_ads_watch(ads::AdTypes ad_type, ads::PlacementId placement,
                                                            int level_number, const std::string& level_name,
                                                            int played_levels_count, int level_loop,
                                                            ads::AdShowResTypes result, const std::string& networkName,
                                                            const std::string& creativeId, bool connection) {
    AddEvent(EventData(GameEventsNames::video_ads_watch,
                       VideoAdsWatchParams(ad_type, placement, level_number, level_name, played_levels_count,
                                           level_loop, result, networkName, creativeId, connection)));
}

// Takes the same arguments as the immediate form and differs only in handing the event to
// AddEventLate.
void GameEventsAnalyticsManager::SendEventLate__video_ads_watch(ads::AdTypes ad_type, ads::PlacementId placement,
                                                                int level_number, const std::string& level_name,
                                                                int played_levels_count, int level_loop,
                                                                ads::AdShowResTypes result,
                                                                const std::string& networkName,
                                                                const std::string& creativeId, bool connection) {
    AddEventLate(EventData(GameEventsNames::video_ads_watch,
                           VideoAdsWatchParams(ad_type, placement, level_number, level_name, played_levels_count,
                                               level_loop, result, networkName, creativeId, connection)));
}

void GameEventsAnalyticsManager::SendEvent__check_internet_popup(int level_number, bool connection) {
    engine::ParamMap params;
    params.Set("level_number", level_number);
    params.Set("connection", connection);
    AddEvent(EventData(GameEventsNames::check_internet_popup, params));
}

// The reason text carries the level number inside it, so level 7 is sent as "level_7_finished" and
// there is no separate level parameter.
void GameEventsAnalyticsManager::SendEvent__rate_us(int level, int rate_result, bool isNativePopup) {
    engine::ParamMap params;
    params.Set("show_reason", "level_" + std::to_string(level) + "_finished");
    params.Set("rate_result", rate_result);
    params.Set("native", isNativePopup);
    AddEvent(EventData(GameEventsNames::rate_us, params));
}

// The scene name travels as level_name, the same key the finish and ad watch events use, so the
// three can be matched by level. As in those events, a negative level_loop leaves its key out.
void GameEventsAnalyticsManager::SendEvent__level_start(int level_number, int level_count, int level_loop,
                                                        const std::string& sceneName) {
    engine::ParamMap params;
    params.Set("level_number", level_number);
    params.Set("level_count", level_count);
    params.Set("level_name", sceneName);
    if (level_loop >= 0) params.Set("level_loop", level_loop);
    AddEvent(EventData(GameEventsNames::level_start, params));
}

// Single source of the level finish parameters for both the immediate and the late sender. The
// result says how the level ended and the reason says why; they are passed separately and not
// checked against each other, so the caller must supply a matching pair.
engine::ParamMap GameEventsAnalyticsManager::LevelFinishParams(int level_number, LevelFinishResultTypes result,
                                                               int time, int hints_find, const std::string& level_name,
                                                               int played_levels_count, int level_loop,
                                                               LevelFinishReasonTypes reason, int top_wrong_circle_id,
                                                               int top_wrong_count) {
    engine::ParamMap params;
    params.Set("level_number", level_number);
    params.Set("result", Text(result));
    params.Set("time", time);
    params.Set("hints_find", hints_find);
    params.Set("level_name", level_name);
    params.Set("level_count", played_levels_count);
    params.Set("reason", Text(reason));
    params.Set("top_wrong_count", top_wrong_count);
    // The optional loop number sits between the two top_wrong values. Moving it to the end, as in
    // level_start, would change the parameter order.
    if (level_loop >= 0) params.Set("level_loop", level_loop);
    params.Set("top_wrong_circle_id", top_wrong_circle_id);
    return params;
}

void GameEventsAnalyticsManager::SendEvent__level_finish(int level_number, LevelFinishResultTypes result, int time,
                                                         int hints_find, const std::string& level_name,
                                                         int played_levels_count, int level_loop,
                                                         LevelFinishReasonTypes reason, int top_wrong_circle_id,
                                                         int top_wrong_count) {
    AddEvent(EventData(GameEventsNames::level_finish,
                       LevelFinishParams(level_number, result, time, hints_find, level_name, played_levels_count,
                                         level_loop, reason, top_wrong_circle_id, top_wrong_count)));
}

// Posts through AddEventLate with the map the immediate form would build.
void GameEventsAnalyticsManager::SendEventLate__level_finish(int level_number, LevelFinishResultTypes result,
                                                             int time, int hints_find, const std::string& level_name,
                                                             int played_levels_count, int level_loop,
                                                             LevelFinishReasonTypes reason, int top_wrong_circle_id,
                                                             int top_wrong_count) {
    AddEventLate(EventData(GameEventsNames::level_finish,
                           LevelFinishParams(level_number, result, time, hints_find, level_name, played_levels_count,
                                             level_loop, reason, top_wrong_circle_id, top_wrong_count)));
}

void GameEventsAnalyticsManager::SendEvent__tutorial(TutorialStepTypes tutor_type, int tutorStep, int level) {
    engine::ParamMap params;
    // The step name is a literal "0", the step number, an underscore and the type text: step 2 of
    // the second type gives "02_Hint". The number is part of the text, so renumbering steps
    // changes the names that reports group by.
    params.Set("step_name", "0" + std::to_string(tutorStep) + "_" + Text(tutor_type));
    params.Set("level", level);
    AddEvent(EventData(GameEventsNames::tutorial, params));
}

void GameEventsAnalyticsManager::SendEvent_tutorial_level(int step, TutorialLevelStepTypes stepType) {
    engine::ParamMap params;
    // Built the same way as in the tutorial event but from the other enum, for example
    // "01_bonus_gameplay". No level is sent here.
    params.Set("step_name", "0" + std::to_string(step) + "_" + Text(stepType));
    AddEvent(EventData(GameEventsNames::tutorial_level, params));
}

// Sends the device's language beside the one the game uses, so the two can be compared. The codes
// are passed on in the order DeviceLangText declares them.
void GameEventsAnalyticsManager::SendEvent__game_started(const std::string& langCode, const std::string& regionCode,
                                                         const std::string& scriptCode,
                                                         const std::string& locaFileName) {
    engine::ParamMap params;
    params.Set("device_lang", DeviceLangText(langCode, regionCode, scriptCode));
    params.Set("selected_lang", locaFileName);
    AddEvent(EventData(GameEventsNames::game_started, params));
}

void GameEventsAnalyticsManager::SendEvent__popup_show(PopupShowTypes type, PopupShowStatus status) {
    engine::ParamMap params;
    params.Set("type", Text(type));
    params.Set("status", Text(status));
    AddEvent(EventData(GameEventsNames::popup_show, params));
}

void GameEventsAnalyticsManager::SendEvent__level_state(LevelStates status) {
    engine::ParamMap params;
    params.Set("status", Text(status));
    AddEvent(EventData(GameEventsNames::level_state, params));
}

void GameEventsAnalyticsManager::SendEvent__settings(SettingsTypes type, SettingsStatus status) {
    engine::ParamMap params;
    params.Set("type", Text(type));
    params.Set("status", Text(status));
    AddEvent(EventData(GameEventsNames::settings, params));
}

void GameEventsAnalyticsManager::SendEvent__activity(ActivityStatus status) {
    // With no manager instance there is nothing to report through, so the call ends quietly before
    // any parameters are built.
    if (!Instance()) return;
    engine::ParamMap params;
    params.Set("status", Text(status));
    AddEvent(EventData(GameEventsNames::activity, params));
}

// Sends the frame rate twice: as a group label for coarse reports and as the exact number. For 47
// the pair is LABEL_FPS_40_50 and 47.
void GameEventsAnalyticsManager::SendEvent__session(int fpscnt, int levels_completed) {
    engine::ParamMap params;
    params.Set("fps_group", FpsGroupLabel(fpscnt));
    params.Set("fps", fpscnt);
    params.Set("levels_completed", levels_completed);
    AddEvent(EventData(GameEventsNames::session, params));
}

void GameEventsAnalyticsManager::SendEvent__ab_group_main(ABGroupActionTypes action,
                                                          const std::string& ab_group_main_name) {
    engine::ParamMap params;
    // Both the action and the group name are lowercased, so "Add" is sent as "add" and names
    // differing only in case count as one group.
    params.Set("action", EventData::ToLower(Text(action)));
    params.Set("ab_group_main_name", EventData::ToLower(ab_group_main_name));
    AddEvent(EventData(GameEventsNames::ab_group_main, params));
}

// Takes a snapshot of the player's state from the game data, the preferences and the application
// rather than from arguments, so it reflects the moment of the call. The key spellings here are
// separate from the event names and are sent as written.
void GameEventsAnalyticsManager::SendEvent_user_props_debug() {
    if (!Instance()) return;
    engine::ParamMap params;
    params.Set("CurrentLevel", game::GlobalGameData::Level());
    // Falls back to 0 when the counter has not been stored yet, as for a player who has seen no
    // ads.
    params.Set("ADsViewsCount", engine::PlayerPrefs::GetInt(kAdsViewsCountKey, 0));
    params.Set("HintCount", game::GlobalGameData::BoosterHintCount());
    params.Set("ScreenRatio", vextools::VexTools::GetCurRatioDouble());
    params.Set("MusicOn", game::GlobalGameData::MusicEnabled());
    params.Set("SoundsOn", game::GlobalGameData::SoundsEnabled());
    params.Set("Version", engine::Application::Version());
    const std::string& cohorts = game::GlobalGameData::AvailableCohortGroupString();
    // A player in no cohort gets no CohortMain key at all, rather than an empty value.
    if (!cohorts.empty()) params.Set("CohortMain", cohorts);
    AddEvent(EventData(GameEventsNames::user_props_debug, params));
}

}  // namespace brenlow::analytics::gameevents
