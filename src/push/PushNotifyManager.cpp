/*
 * Plans local reminders when the game loses focus and withdraws them when it returns. InitRoutine
 * loads the set, creates the device side and waits for its answer; until that is positive, focus
 * changes and requests have no effect. A focus loss stores the time, rebuilds the week from the
 * saved plan or from the set, sends what is far enough ahead and saves the whole plan for the next
 * round. The count of reminders shown while away is worked out from the stored time, the set and
 * the clock, not reported by the device.
 */
#include "push/PushNotifyManager.h"

#include <charconv>
#include <memory>
#include <optional>
#include <utility>

#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routines/WaitUntil.h"
#include "engine/time/TimeSpan.h"
#include "game/state/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "push/PushNotifyCenterAndroid.h"
#include "push/SavedNotifies.h"

namespace brenlow::push {

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

const std::string kScheduledKey(PushNotifyManager::SAVE_DATA_SCHEDULED_DATES);
const std::string kUnfocusedKey(PushNotifyManager::SAVE_LAST_UNFOCUSED_DATE);

// Local midnight of `day` at hour:minute, `plusDays` later.
DateTime At(DateTime day, const PushNotify& entry, int plusDays) {
    // Date() drops the time of day first, so only the calendar day of `day` matters: 5 May 14:10
    // with an entry at 19:30 and plusDays 2 gives 7 May 19:30.
    return day.Date()
        .Add(TimeSpan::FromHours(entry.StartTimeHour))
        .Add(TimeSpan::FromMinutes(entry.StartTimeMinutes))
        .Add(TimeSpan::FromDays(plusDays))
        .WithKind(DateTimeKind::Local);
}

// "y;m;d;h;min" back to a local moment; none when it is not such a text.
std::optional<DateTime> ParseUnfocused(const std::string& text) {
    int parts[5] = {};
    std::size_t start = 0;
    for (int i = 0; i < 5; ++i) {
        // The first four fields end at a semicolon and the fifth takes the rest of the text.
        // "2025;5;5;19;3" gives 2025, 5, 5, 19 and 3; a sixth field would leave the last number
        // followed by ";", so p != last refuses the text.
        const std::size_t end = i < 4 ? text.find(';', start) : text.size();
        if (end == std::string::npos) return std::nullopt;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        auto [p, ec] = std::from_chars(first, last, parts[i]);
        if (ec != std::errc() || p != last || first == last) return std::nullopt;
        start = end + 1;
    }
    return DateTime::FromParts(parts[0], parts[1], parts[2], parts[3], parts[4], 0, 0, DateTimeKind::Local);
}

}  // namespace

engine::OwnedEvent<PushNotifyManager> PushNotifyManager::OnWeekScheduledEvent;
engine::OwnedEvent<PushNotifyManager, const std::string&, const std::string&> PushNotifyManager::OnNotificationShownEvent;

void PushNotifyManager::Awake() {
    if (s_instance && s_instance != this) engine::Log::Warning("[PushNotifyManager] a second scheduler replaces the first");
    s_instance = this;
}

void PushNotifyManager::OnDestroy() {
    // Only the current instance clears the pointer, so destroying a replaced scheduler leaves its
    // successor reachable.
    if (s_instance == this) s_instance = nullptr;
}

// ---- start-up ----

engine::Task<void> PushNotifyManager::InitService(engine::CancellationToken token) {
    engine::TaskCompletionSource<void> done;
    engine::Task<void> task = done.GetTask();
    // Completes the task instead of leaving it open, so a caller awaiting an inactive scheduler is
    // not held up.
    if (!GetGameObject()->ActiveInHierarchy()) {
        engine::Log::Error("[PushNotifyManager::InitService] the scheduler is inactive; no reminders");
        done.SetResult();
        return task;
    }
    // Later calls skip the set-up and just wait for the one already started; a second run would
    // create another device-side object.
    if (!mInitStarted) {
        mInitStarted = true;
        StartRoutine(InitRoutine());
    }
    if (mInitDone || token.IsCancellationRequested()) {
        done.SetResult();
        return task;
    }
    // Cancelling releases the waiting caller only. InitRoutine does not look at the token and runs
    // to its end.
    mInitRegistration = token.Register([done] { done.SetResult(); });
    StartRoutine(WaitRoutine(done));
    return task;
}

engine::Routine PushNotifyManager::WaitRoutine(engine::TaskCompletionSource<void> done) {
    // Ends on whichever comes first: the set-up finishing, or the token having completed `done`.
    auto over = [this, done] { return mInitDone || done.IsCompleted(); };
    co_await engine::WaitUntil(over);
    mInitRegistration.Unregister();
    done.SetResult();
}

engine::Routine PushNotifyManager::InitRoutine() {
    // The set comes first because countShowedWhileAway below goes through its entries.
    mPushNotifiesSet = PushNotifiesSet::Load();
    engine::GameObject* go = engine::GameObject::Create(kCenterObjectName, GetTransform());
    go->GetTransform()->SetLocalPosition({0, 0, 0});
    go->GetTransform()->SetLocalScale({1, 1, 1});
    auto* center = go->AddComponent<PushNotifyCenterAndroid>();
    curNotifyCenter = services::InterfaceRef<IPushNotifyCenter>(center);
    mCenterReceived = center->OnNotificationReceivedEvent.Connect(this, &PushNotifyManager::onCenterReceived);
    // The optional tells "no answer yet" from "refused". It is shared with the callback, so the
    // callback can still write to it if this routine is gone by then.
    auto answer = std::make_shared<std::optional<bool>>();
    center->Init([answer](bool ok) { *answer = ok; });
    auto answered = [answer] { return answer->has_value(); };
    co_await engine::WaitUntil(answered);
    mNotifyCenterInited = **answer;
    if (mNotifyCenterInited) {
        countShowedWhileAway();
        cancelAll();
        engine::Log::Info("[PushNotifyManager] ready");
    } else {
        engine::Log::Warning("[PushNotifyManager] the device cannot post notifications; no reminders in this run");
    }
    // Set after a refusal as well, which is what lets WaitRoutine finish; NotifyCenterInited tells
    // the two outcomes apart.
    mInitDone = true;
}

void PushNotifyManager::onCenterReceived(const std::string& title, const std::string& body) {
    OnNotificationShownEvent.Invoke(title, body);
}

// ---- focus ----

void PushNotifyManager::OnApplicationFocus(bool hasFocus) {
    if (!mNotifyCenterInited) return;
    if (hasFocus) {
        // Back from an ad: the game never really left, nothing showed.
        if (!mUnfocusedByAd) countShowedWhileAway();
        // Reminders are cancelled after an ad too, because the focus loss that the ad caused
        // scheduled the week like any other.
        cancelAll();
        mUnfocusedByAd = false;
        return;
    }
    // Noted at the moment of leaving, for the return to read. The count is zeroed next, so it
    // stays 0 when the return skips counting.
    mUnfocusedByAd = ads::AdsManager::NowShow();
    mShowedPushesCount = 0;
    engine::PlayerPrefs::SetString(kUnfocusedKey, UnfocusedText(DateTime::Now()));
    // Written out at once, since Android may end a process in the background without further
    // notice.
    engine::PlayerPrefs::Save();
    ScheduleWeek();
    // One-off reminders (the daily hint's) go after the week's cancel-all, or it would wipe them.
    OnWeekScheduledEvent.Invoke();
}

std::string PushNotifyManager::UnfocusedText(DateTime local) {
    return std::to_string(local.Year()) + ";" + std::to_string(local.Month()) + ";" + std::to_string(local.Day()) + ";" +
           std::to_string(local.Hour()) + ";" + std::to_string(local.Minute());
}

void PushNotifyManager::cancelAll() {
    if (IPushNotifyCenter* c = curNotifyCenter.Get()) c->CancelAllNotify();
}

// ---- the week ----

void PushNotifyManager::ScheduleWeek() {
    IPushNotifyCenter* c = curNotifyCenter.Get();
    if (!mNotifyCenterInited || !c) return;
    // What is still pending goes first; otherwise kept reminders, which are sent again below,
    // would show twice.
    c->CancelAllNotify();
    const DateTime now = DateTime::Now();
    bool fresh = true;
    std::vector<NotifyToSend> plan = planFromSaved(now, fresh);
    if (fresh) plan = freshWeek(now);

    SavedNotifies saved;
    saved.SavedNotifiesList.reserve(plan.size());
    for (const NotifyToSend& n : plan) {
        trySend(n, now);
        // Entries too close or already past are saved too: they keep the week's anchor.
        saved.SavedNotifiesList.push_back({n.FireTime.Ticks(), n.Notify.ID, n.DayNum});
    }
    if (saved.SavedNotifiesList.empty()) {
        // With the key gone the next planning reads an empty text and starts a fresh week.
        engine::PlayerPrefs::DeleteKey(kScheduledKey);
    } else {
        engine::PlayerPrefs::SetString(kScheduledKey, saved.ToJson());
    }
    engine::PlayerPrefs::Save();
    mLastPlan = std::move(plan);
}

std::vector<NotifyToSend> PushNotifyManager::planFromSaved(DateTime now, bool& fresh) const {
    // Stays true on the early returns, so an absent, unreadable or fully passed week makes the
    // caller plan a fresh one.
    fresh = true;
    const std::string text = engine::PlayerPrefs::GetString(kScheduledKey, "");
    if (text.empty()) return {};
    std::string why;
    const std::optional<SavedNotifies> saved = SavedNotifies::FromJson(text, why);
    if (!saved) {
        // Nothing of an unreadable week is kept, so the fresh week is not sent twice.
        engine::Log::Warning("[PushNotifyManager::CreateFromJSON] Wrong json format!!! (" + why + "); a fresh week is planned");
        return {};
    }
    std::vector<NotifyToSend> future, moved;
    int dropped = 0;
    for (const SavedNotify& s : saved->SavedNotifiesList) {
        // An entry the set no longer has (or a day that is no day) cannot be sent again.
        const PushNotify* entry = mPushNotifiesSet.Find(s.Day, s.ID);
        // Find gives null for a day outside 0..6 as well as for an unknown ID. The tick range is
        // checked before a DateTime is built from the saved number.
        if (!entry || s.Ticks < DateTime::MinTicks || s.Ticks > DateTime::MaxTicks) {
            ++dropped;
            continue;
        }
        const DateTime when(s.Ticks, DateTimeKind::Local);
        // With now at 6 May 10:00, an entry saved for 7 May 19:30 keeps its time, while one for 5
        // May 19:30 moves to 12 May 19:30. A time equal to now counts as passed.
        if (when > now) {
            future.push_back({*entry, when, s.Day});
        } else {
            moved.push_back({*entry, when.AddDays(7), s.Day});
        }
    }
    if (dropped > 0)
        engine::Log::Warning("[PushNotifyManager] " + std::to_string(dropped) +
                             " saved reminders are not in the set (unknown ID or day) and are dropped");
    // With nothing ahead the moved entries are discarded too: the week is over and the next one is
    // anchored to today, not to the old start.
    if (future.empty()) return {};
    fresh = false;
    std::vector<NotifyToSend> plan;
    plan.reserve(future.size() + moved.size());
    // Keeps the first entry for an ID and day. Future ones are added first, so a time still ahead
    // wins over a moved duplicate; the same ID on another day is a separate reminder.
    auto add = [&plan](const NotifyToSend& n) {
        for (const NotifyToSend& p : plan)
            if (p.Notify.ID == n.Notify.ID && p.DayNum == n.DayNum) return;
        plan.push_back(n);
    };
    for (const NotifyToSend& n : future) add(n);
    for (const NotifyToSend& n : moved) add(n);
    return plan;
}

std::vector<NotifyToSend> PushNotifyManager::freshWeek(DateTime now) const {
    std::vector<NotifyToSend> plan;
    // The day index is also the offset from today: DayList1 falls today and DayList7 six days on.
    // Today's entries whose time has passed are planned as well; trySend leaves them out.
    for (int day = 0; day < static_cast<int>(PushNotifiesSet::kDays); ++day)
        for (const PushNotify& entry : *mPushNotifiesSet.Day(day)) plan.push_back({entry, At(now, entry, day), day});
    return plan;
}

std::string PushNotifyManager::BodyOf(const PushNotify& entry) {
    std::string body = localization::LocalizationManager::GetLoca(entry.DescriptionText);
    static const std::string kPlaceholder = "%level%";
    const std::string level = std::to_string(game::GlobalGameData::Level());
    // The search resumes behind the inserted number, so replaced text is not scanned again and
    // several placeholders are all filled.
    for (std::size_t at = body.find(kPlaceholder); at != std::string::npos; at = body.find(kPlaceholder, at + level.size()))
        body.replace(at, kPlaceholder.size(), level);
    return body;
}

void PushNotifyManager::trySend(const NotifyToSend& n, DateTime now) {
    if (n.FireTime <= now) return;
    // The limit itself is excluded: with a minimum of 10 and now exactly 14:00, a reminder at
    // 14:10 is not sent and one at 14:11 is.
    if ((n.FireTime - now).TotalMinutes() <= mPushNotifiesSet.MinMinutesToPushNotify) return;
    IPushNotifyCenter* c = curNotifyCenter.Get();
    if (!c) return;
    c->SendNotify(localization::LocalizationManager::GetLoca(n.Notify.TitleText), BodyOf(n.Notify), n.Notify.ID, n.FireTime);
    engine::Log::Info("[PushNotifyManager] added push for time: " + n.FireTime.ToIsoString());
}

// ---- what showed while away ----

void PushNotifyManager::countShowedWhileAway() {
    // Reset before the early returns, so a missing or unreadable time leaves 0 and not the
    // previous count.
    mShowedPushesCount = 0;
    const std::string text = engine::PlayerPrefs::GetString(kUnfocusedKey, "");
    if (text.empty()) return;
    const std::optional<DateTime> left = ParseUnfocused(text);
    if (!left) {
        engine::Log::Warning("[PushNotifyManager] the stored time the game was left is unreadable; nothing is counted");
        return;
    }
    const DateTime now = DateTime::Now();
    const int leftMinuteOfDay = left->Hour() * 60 + left->Minute();
    for (int day = 0; day < static_cast<int>(PushNotifiesSet::kDays); ++day) {
        for (const PushNotify& entry : *mPushNotifiesSet.Day(day)) {
            // Having left at 19:03 (minute 1143), a DayList1 entry at 19:00 (1140) had already
            // passed and is skipped.
            if (day == 0 && entry.StartTimeHour * 60 + entry.StartTimeMinutes <= leftMinuteOfDay) continue;
            const DateTime when = At(*left, entry, day);
            // The same minimum as in trySend, so reminders too close to be sent are not counted.
            // Leaving at 19:03 with a minimum of 10 rules out 19:10 but not 19:30, which counts
            // once now is later than that.
            if ((when - *left).TotalMinutes() <= mPushNotifiesSet.MinMinutesToPushNotify) continue;
            if (when < now) ++mShowedPushesCount;
        }
    }
    engine::Log::Info("[PushNotifyManager] reminders shown while away: " + std::to_string(mShowedPushesCount));
}

// ---- one-off reminders ----

void PushNotifyManager::SchedulePush(const std::string& title, const std::string& descr, DateTime fireDT) {
    PushNotifyManager* m = s_instance;
    // Being static, this may be called with no scheduler alive, so the instance is checked before
    // its device side.
    IPushNotifyCenter* c = m ? m->curNotifyCenter.Get() : nullptr;
    if (!m || !m->mNotifyCenterInited || !c) {
        engine::Log::Warning("[PushNotifyManager::SchedulePush] no notification centre; the reminder is dropped");
        return;
    }
    const std::string id = "custom_" + std::to_string(engine::Random::Range(0, 100499));
    // Goes straight to the device side: the minimum lead time of trySend does not apply, and the
    // texts are sent as given.
    c->SendNotify(title, descr, id, fireDT.WithKind(DateTimeKind::Local));
}

}  // namespace brenlow::push
