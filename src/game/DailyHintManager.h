#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/events/EventConnection.h"
#include "engine/routines/Routine.h"
#include "engine/time/DateTime.h"

namespace brenlow::game {

/// The free hint of the day. Once the configuration's FreeHintEveryDay switch has turned the rule on
/// (Init, once per process), the manager offers one hint through the daily-hint popup whenever 24 hours
/// have passed since the last free one, checking at start and each time focus returns. The hint is
/// given only through the popup's get button, and the count is saved with the date at once. While the
/// rule runs, each time the game goes to the background (after the notification scheduler has
/// planned its week) it asks for a reminder at the moment the next free hint is due.
class DailyHintManager : public engine::Behaviour {
public:
    /// Key of the last free hint's local date and time (tick count as decimal text).
    static constexpr std::string_view SAVEDATA_GET_HINT_DATE = "savedata_dailyhint_get_hint_date";
    /// Hours between two free hints.
    static constexpr double kHoursBetweenHints = 24.0;

    /// The live instance, or null.
    static DailyHintManager* s_instance;
    /// Called once after the services are up: runs the daily check when FreeHintEveryDay is on;
    /// otherwise the rule stays off until the next start.
    static void Init();
    /// True once the rule runs in this process.
    static bool RuleActive();

    /// Stores the first date if there is none, and offers the hint when 24 hours have passed.
    void CheckDailyHint();
    /// One hint more, stored with the date of now.
    void GiveFreeHint();
    /// Asks for a reminder at the next free hint's due time (only while the rule runs, and only
    /// when that time lies ahead).
    void InitPush();
    /// True while the popup is up and waits for its get button.
    bool NowGiveProcess() const { return mNowGiveProcess; }
    /// The stored date of the last free hint (local), or none (absent or unreadable).
    static std::optional<engine::DateTime> StoredDate();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    engine::Routine giveRoutine();

    bool mNowGiveProcess = false;
    bool mInited = false;
    engine::EventConnection mWeekPlanned;
};

}  // namespace brenlow::game
