#include "game/DailyHintManager.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/routines/WaitUntil.h"
#include "engine/time/TimeSpan.h"
#include "game/FlyingObjectsEmitter.h"
#include "game/state/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "push/PushNotifyManager.h"
#include "ui/DailyHintScreen.h"
#include "ui/UIManager.h"

namespace brenlow::game {

namespace {

const std::string kDateKey(DailyHintManager::SAVEDATA_GET_HINT_DATE);

}  // namespace

DailyHintManager* DailyHintManager::s_instance = nullptr;

void DailyHintManager::Awake() {
    s_instance = this;
    // After the week's plan, whose cancel-all would wipe a reminder asked for before it.
    mWeekPlanned = push::PushNotifyManager::OnWeekScheduledEvent.Connect(this, &DailyHintManager::InitPush);
}

void DailyHintManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void DailyHintManager::Init() {
    if (!s_instance) {
        engine::Log::Error("[DailyHintManager::Init] no daily-hint manager in the scene; no free hints");
        return;
    }
    if (!GlobalGameData::FreeHintEveryDay()) {
        engine::Log::Info("[DailyHintManager::Init] daily hint off");
        return;
    }
    engine::Log::Info("[DailyHintManager::Init] daily hint on");
    s_instance->CheckDailyHint();
}

bool DailyHintManager::RuleActive() { return s_instance && s_instance->mInited; }

std::optional<engine::DateTime> DailyHintManager::StoredDate() {
    if (!engine::PlayerPrefs::HasKey(kDateKey)) return std::nullopt;
    const std::string text = engine::PlayerPrefs::GetString(kDateKey, "");
    const auto ticks = engine::DateTime::ParseTickCount(text);
    if (!ticks || *ticks < engine::DateTime::MinTicks || *ticks > engine::DateTime::MaxTicks) {
        engine::Log::Warning("[DailyHintManager] the stored date of the last free hint is not a date; it is taken as absent");
        return std::nullopt;
    }
    return engine::DateTime(*ticks, engine::DateTimeKind::Local);
}

void DailyHintManager::CheckDailyHint() {
    mInited = true;
    std::optional<engine::DateTime> last = StoredDate();
    if (!last) {
        // The first free hint comes a day after the first check, not at once.
        last = engine::DateTime::Now().AddSeconds(-1);
        engine::PlayerPrefs::SetString(kDateKey, last->ToTickString());
        engine::PlayerPrefs::Save();
    }
    if (mNowGiveProcess) return;
    if ((engine::DateTime::Now() - *last).TotalHours() >= kHoursBetweenHints) StartRoutine(giveRoutine());
}

engine::Routine DailyHintManager::giveRoutine() {
    mNowGiveProcess = true;
    auto taken = std::make_shared<bool>(false);
    ui::UIManager::ShowDailyHintScreen([taken] { *taken = true; });
    auto pressed = [taken] { return *taken; };
    co_await engine::WaitUntil(pressed);
    GiveFreeHint();
    mNowGiveProcess = false;
}

void DailyHintManager::GiveFreeHint() {
    GlobalGameData::IncreaseBoosterHint();
    engine::PlayerPrefs::SetString(kDateKey, engine::DateTime::Now().ToTickString());
    // The count goes with the date in the same save: quitting before the next solved level keeps the hint.
    GlobalGameData::SaveBoosterHintCount();
    engine::Log::Info("[DailyHintManager] free hint given; hints: " + std::to_string(GlobalGameData::BoosterHintCount()));
    // The bulb flies from the popup's place into the hint button.
    FlyingObjectsEmitter::ThrowToHintButton(1, {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f}, nullptr);
}

void DailyHintManager::InitPush() {
    // Only while the daily rule runs: a date stored while the switch was on does not remind for ever.
    if (!mInited) return;
    const std::optional<engine::DateTime> last = StoredDate();
    if (!last) return;
    const engine::DateTime due = last->AddHours(kHoursBetweenHints);
    if (due < engine::DateTime::Now()) return;  // already due: offered on return
    using localization::LocalizationManager;
    push::PushNotifyManager::SchedulePush(LocalizationManager::GetLoca("key_dailyhintpush_title"),
                                         LocalizationManager::GetLoca("key_dailyhintpush_descr"), due);
}

void DailyHintManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus && mInited) CheckDailyHint();
}

}  // namespace brenlow::game
