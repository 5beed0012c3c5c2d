#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdShowResTypes.h"
#include "ads/AdTypes.h"
#include "ads/PlacementId.h"
#include "analytics/gameevents/EventData.h"
#include "analytics/gameevents/GameEventsNames.h"
#include "analytics/gameevents/IGameEventsAnalytics.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectId.h"
#include "engine/events/EventConnection.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/CancellationTokenRegistration.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/Task.h"
#include "engine/time/DateTime.h"
#include "game/state/CohortGroupChangeTypes.h"
#include "services/initordermanager/IInitOrderService.h"

namespace brenlow::analytics::gameevents {

/// Carries the product events from the code that raises them to the analytics sinks: normalises
/// each event, stamps it with the player's cohort groups, queues it until the pipeline has started
/// and hands it to every sink. Two events can be stored as "late" events when the game goes to the
/// background; they are sent at the next start unless a regular event of the same name replaces
/// them. The class-wide SendEvent… functions are the catalogue of events.
class GameEventsAnalyticsManager : public engine::Behaviour,
                                   public brenlow::services::initordermanager::IInitOrderService {
public:
    /// One event (see EventData).
    using EventData = gameevents::EventData;

    /// Outcome of an ad availability or admission check.
    enum class VideoAdsAvailableResultTypes { success, not_available, min_interval_interstitital, min_interval_rewarded, game_design };
    /// Start of an ad show.
    enum class VideoAdsStartedResult { start, cancel };
    /// How a level ended.
    enum class LevelFinishResultTypes { win, lose, restart, game_closed };
    /// Why a level ended.
    enum class LevelFinishReasonTypes { win, time_up, bomb, restart, game_closed };
    /// Steps of the tutorial.
    enum class TutorialStepTypes { Level1, Hint };
    /// Steps of a tutorial level.
    enum class TutorialLevelStepTypes { bonus_gameplay, bonus_section };
    /// Popups reported by popup_show.
    enum class PopupShowTypes { settings, faq, gdpr, watch_ad_to_end, ATT };
    /// What happened to a popup.
    enum class PopupShowStatus { show, close, accept };
    /// Level pause state.
    enum class LevelStates { pause, resume };
    /// The settings switches.
    enum class SettingsTypes { sounds, music, vibro };
    /// A switch's new state.
    enum class SettingsStatus { on, off };
    /// Focus state of the application.
    enum class ActivityStatus { active, idle };
    /// What happened to a cohort group entry.
    enum class ABGroupActionTypes { Add, Remove };

    /// show_reason of rate_us; {0} is the level.
    static constexpr std::string_view RATE_US_POPUP_SHOW_REASON_FORMAT = "level_{0}_finished";
    static constexpr std::string_view LABEL_FPS_0_10 = "0 - 10 fps";      ///< frame-rate group label
    static constexpr std::string_view LABEL_FPS_10_20 = "10 - 20 fps";    ///< frame-rate group label
    static constexpr std::string_view LABEL_FPS_20_30 = "20 - 30 fps";    ///< frame-rate group label
    static constexpr std::string_view LABEL_FPS_30_40 = "30 - 40 fps";    ///< frame-rate group label
    static constexpr std::string_view LABEL_FPS_40_50 = "40 - 50 fps";    ///< frame-rate group label
    static constexpr std::string_view LABEL_FPS_50_60 = "50 - 60 fps";    ///< frame-rate group label
    static constexpr std::string_view LABEL_FPS_60_70 = "60 - 70 fps";    ///< frame-rate group label
    static constexpr std::string_view LABEL_FPS_70_80 = "70 - 80 fps";    ///< frame-rate group label
    static constexpr std::string_view LABEL_FPS_80_90 = "80 - 90 fps";    ///< frame-rate group label
    static constexpr std::string_view LABEL_FPS_90_100 = "90 - 100 fps";  ///< frame-rate group label
    /// Seconds during which a repeated non-success availability event of a placement is dropped.
    static constexpr double AVAILABILITY_THROTTLE_SECONDS = 11.0;

    /// Where the cohort groups text comes from (the game state unless a test sets another).
    using CohortTextSource = std::function<std::string()>;

    /// The live manager, or null.
    static GameEventsAnalyticsManager* Instance();
    /// Stores the sinks in calling order; registers this manager when none is registered.
    void SetupDI(std::vector<IGameEventsAnalytics*> analyticsElems);
    /// Starts the pipeline: one frame later the stored late events are queued and sending begins.
    engine::Task<void> InitService(engine::CancellationToken token) override;
    /// True once sending is allowed.
    bool IsInited() const { return mInited; }
    /// Hands queued events to the sinks, oldest first (nothing before initialisation). An event posted
    /// with nothing waiting goes at once. A backlog (events queued before the start) drains at most
    /// SendBudgetSeconds a frame while the game is in front; once the game has lost focus or is paused
    /// (it may be killed at any moment), everything goes at once.
    void Send();
    /// Hands every queued event to the sinks now, whatever the frame's budget.
    void SendAll();
    /// Time a frame spends handing queued events to the sinks while the game is in front.
    static constexpr double SendBudgetSeconds = 0.001;
    /// Events waiting in the queue.
    std::size_t QueuedCount() const;

    /// Registers the component (it has no prefab fields).
    static void Register();
    /// Replaces the cohort groups text source (null: the game state's).
    static void SetCohortTextSource(CohortTextSource source);
    /// Forgets the availability throttle (tests).
    static void ResetAvailabilityThrottle();

    /// "rewarded", "interstitial", "banner", or "" for another value.
    static std::string_view AdTypeToString(ads::AdTypes type);
    /// The frame-rate group label of an average frame rate.
    static std::string_view FpsGroupLabel(int fps);
    /// The device language text of game_started: language, then "_" + script, then "_" + region.
    static std::string DeviceLangText(const std::string& langCode, const std::string& regionCode,
                                      const std::string& scriptCode);

    // --- the catalogue ---
    /// video_ads_available (throttled for non-success results).
    static void SendEvent__video_ads_available(ads::AdTypes ad_type, ads::PlacementId placement,
                                               VideoAdsAvailableResultTypes result, const std::string& networkName,
                                               const std::string& creativeId, bool connection);
    /// video_ads_started.
    static void SendEvent__video_ads_started(ads::AdTypes ad_type, ads::PlacementId placement,
                                             VideoAdsStartedResult result, const std::string& networkName,
                                             const std::string& creativeId, bool connection);
    /// video_ads_watch.
    static void SendEvent__video_ads_watch(ads::AdTypes ad_type, ads::PlacementId placement, int level_number,
                                           const std::string& level_name, int played_levels_count, int level_loop,
                                           ads::AdShowResTypes result, const std::string& networkName,
                                           const std::string& creativeId, bool connection);
    /// video_ads_watch, stored as a late event.
    static void SendEventLate__video_ads_watch(ads::AdTypes ad_type, ads::PlacementId placement, int level_number,
                                               const std::string& level_name, int played_levels_count,
                                               int level_loop, ads::AdShowResTypes result,
                                               const std::string& networkName, const std::string& creativeId,
                                               bool connection);
    /// check_internet_popup.
    static void SendEvent__check_internet_popup(int level_number, bool connection);
    /// rate_us.
    static void SendEvent__rate_us(int level, int rate_result, bool isNativePopup);
    /// level_start.
    static void SendEvent__level_start(int level_number, int level_count, int level_loop, const std::string& sceneName);
    /// level_finish.
    static void SendEvent__level_finish(int level_number, LevelFinishResultTypes result, int time, int hints_find,
                                        const std::string& level_name, int played_levels_count, int level_loop,
                                        LevelFinishReasonTypes reason, int top_wrong_circle_id, int top_wrong_count);
    /// level_finish, stored as a late event.
    static void SendEventLate__level_finish(int level_number, LevelFinishResultTypes result, int time,
                                            int hints_find, const std::string& level_name, int played_levels_count,
                                            int level_loop, LevelFinishReasonTypes reason, int top_wrong_circle_id,
                                            int top_wrong_count);
    /// tutorial.
    static void SendEvent__tutorial(TutorialStepTypes tutor_type, int tutorStep, int level);
    /// tutorial_level.
    static void SendEvent_tutorial_level(int step, TutorialLevelStepTypes stepType);
    /// game_started (dropped by the pipeline).
    static void SendEvent__game_started(const std::string& langCode, const std::string& regionCode,
                                        const std::string& scriptCode, const std::string& locaFileName);
    /// popup_show.
    static void SendEvent__popup_show(PopupShowTypes type, PopupShowStatus status);
    /// level_state.
    static void SendEvent__level_state(LevelStates status);
    /// settings.
    static void SendEvent__settings(SettingsTypes type, SettingsStatus status);
    /// activity (dropped by the pipeline).
    static void SendEvent__activity(ActivityStatus status);
    /// session.
    static void SendEvent__session(int fpscnt, int levels_completed);
    /// ab_group_main.
    static void SendEvent__ab_group_main(ABGroupActionTypes action, const std::string& ab_group_main_name);
    /// user_props_debug (dropped by the pipeline).
    static void SendEvent_user_props_debug();

    /// The parameters of video_ads_watch, as both of its forms send them.
    static engine::ParamMap VideoAdsWatchParams(ads::AdTypes ad_type, ads::PlacementId placement, int level_number,
                                                const std::string& level_name, int played_levels_count,
                                                int level_loop, ads::AdShowResTypes result,
                                                const std::string& networkName, const std::string& creativeId,
                                                bool connection);
    /// The parameters of level_finish, as both of its forms send them.
    static engine::ParamMap LevelFinishParams(int level_number, LevelFinishResultTypes result, int time,
                                              int hints_find, const std::string& level_name,
                                              int played_levels_count, int level_loop, LevelFinishReasonTypes reason,
                                              int top_wrong_circle_id, int top_wrong_count);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    struct Sink {
        IGameEventsAnalytics* sink = nullptr;
        engine::ObjectId object;  // set when the sink is an engine object, so a destroyed one is skipped
        bool isObject = false;
    };

    static void AddEvent(EventData ev);
    static void AddEventLate(EventData ev);
    static engine::ParamMap CohortParams();
    // Listens to the game state's cohort draws; the state cannot know the pipeline that reports them.
    void ListenToCohortDraws();
    void OnCohortGroupChanged(game::CohortGroupChangeTypes change, const std::string& name);
    engine::Routine InitRoutine(engine::TaskCompletionSource<void> done);
    // True when nothing else was waiting.
    bool Enqueue(EventData ev);
    void HandToSinks(const EventData& ev);
    void SendWithin(bool budgeted);

    bool mInited = false;
    bool mInitDone = false;
    bool mSending = false;
    // Out of focus or paused: nothing waits for a later frame.
    bool mUnfocused = false;
    bool mPaused = false;
    // The frame whose budget `mBudgetSpent` (seconds) counts.
    std::int64_t mBudgetFrame = -1;
    double mBudgetSpent = 0;
    mutable std::mutex mQueueMutex;
    std::deque<EventData> mQueueList;
    std::vector<Sink> mAnalyticsElems;
    engine::CancellationTokenRegistration mInitRegistration;
    engine::EventConnection mCohortDraws;

    static inline GameEventsAnalyticsManager* sInstance = nullptr;
    static inline engine::ObjectId sInstanceId{};
    static inline std::map<ads::PlacementId, engine::DateTime> sLastAvailabeCheck;
};

}  // namespace brenlow::analytics::gameevents
