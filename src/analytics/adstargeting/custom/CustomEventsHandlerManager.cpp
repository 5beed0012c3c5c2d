/*
 * Tracks one installation's early milestones and hands each one reached to all the event senders.
 * InitService starts RunInit once, which settles in PlayerPrefs whether this installation is
 * tracked and from when, then starts the senders. When the last sender has answered, FinishInit
 * connects the ad and level events and starts the timed check. The ad count and the time flags are
 * stored, so they carry on across sessions, while the level milestones depend only on the level
 * and the time since the start.
 */
#include "analytics/adstargeting/custom/CustomEventsHandlerManager.h"

#include <climits>
#include <string>

#include "analytics/adstargeting/custom/CustomEventSender_Appsflyer.h"
#include "analytics/adstargeting/custom/CustomEventSender_Firebase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routines/WaitRealtime.h"
#include "engine/time/TimeSpan.h"
#include "game/state/GlobalGameData.h"

namespace brenlow::analytics::adstargeting::custom {

namespace {

using engine::PlayerPrefs;

std::string Key(std::string_view key) { return std::string(key); }

constexpr const char* kLog = "[CustomEventsHandlerManager] ";

}  // namespace

// Must be called before FinishInit, which reads the dispatcher once to connect to it.
void CustomEventsHandlerManager::SetupDI(ads::IAdsWatchDispatcher* adsWatchDispatcher) {
    mAdsWatchDispatcher = services::InterfaceRef<ads::IAdsWatchDispatcher>(adsWatchDispatcher);
}

void CustomEventsHandlerManager::OnDestroy() { mEventSenders.clear(); }

// The flag is set before RunInit, so later calls only wait on mInitTasks and do not start the
// senders again.
engine::Task<void> CustomEventsHandlerManager::InitService(engine::CancellationToken token) {
    if (!mInitStarted) {
        mInitStarted = true;
        RunInit();
    }
    return mInitTasks.Next(token);
}

// The start itself and the moment exactly 24 hours after it both count as day 0.
bool CustomEventsHandlerManager::IsDay0() const {
    return mStartDT >= engine::DateTime::UtcNow().Add(-engine::TimeSpan::FromHours(24));
}

// The window ends 8 days (192 hours) after the start. It includes day 0, so OnLevelChanged has to
// test IsDay0 first.
bool CustomEventsHandlerManager::IsFirstWeek() const {
    return engine::DateTime::UtcNow() < mStartDT.Add(engine::TimeSpan::FromDays(7) + engine::TimeSpan::FromHours(24));
}

void CustomEventsHandlerManager::RunInit() {
    const engine::DateTime now = engine::DateTime::UtcNow();
    if (PlayerPrefs::GetInt(Key(SAVEDATA_NEED_COLLECT), 0) != 1) {
        if (!game::GlobalGameData::IsInstallSession()) {
            // This player's first session ran a version without the milestones: nothing is tracked.
            engine::Log::Info(std::string(kLog) + "this installation predates the milestones; nothing is tracked");
            // Reported ready before the object is destroyed, so whoever waits on InitService can
            // go on although nothing is tracked.
            mInitTasks.SetReady();
            engine::Destroy(GetGameObject());
            return;
        }
        PlayerPrefs::SetInt(Key(SAVEDATA_NEED_COLLECT), 1);
        PlayerPrefs::SetString(Key(SAVEDATA_START_DATE), now.ToTickString());
        PlayerPrefs::Save();
    }
    // 48 hours ago lies past day 0 but inside the first week. The day-0 milestones are therefore
    // off, the first-week levels can still be sent, and all three time limits have already passed.
    const engine::DateTime fallback = now.Add(-engine::TimeSpan::FromHours(48));
    if (!PlayerPrefs::HasKey(Key(SAVEDATA_START_DATE))) {
        mStartDT = fallback;
    } else if (auto stored = engine::DateTime::ParseTicks(PlayerPrefs::GetString(Key(SAVEDATA_START_DATE)))) {
        mStartDT = *stored;
    } else {
        // A damaged date counts as a start two days ago, as a missing one does, and is stored so.
        engine::Log::Error(std::string(kLog) + "the stored start date is damaged; tracking counts from 48 hours ago");
        mStartDT = fallback;
        PlayerPrefs::SetString(Key(SAVEDATA_START_DATE), mStartDT.ToTickString());
        PlayerPrefs::Save();
    }
    // Loaded before the senders start, because a sender may complete at once and FinishInit then
    // reads these flags.
    mPlaytime650Sended = PlayerPrefs::GetInt(Key(SAVEDATA_PLAYTIME_650), 0) == 1;
    mPlaytime1150Sended = PlayerPrefs::GetInt(Key(SAVEDATA_PLAYTIME_1150), 0) == 1;
    mPlaytime1500Sended = PlayerPrefs::GetInt(Key(SAVEDATA_PLAYTIME_1500), 0) == 1;

    if (sSenderFactory) {
        mEventSenders = sSenderFactory();
    } else {
        mEventSenders = {std::make_shared<CustomEventSender_Firebase>(), std::make_shared<CustomEventSender_Appsflyer>()};
    }
    mSendersInited = 0;
    // The member list is complete before the first Init, since OnSenderInited compares against its
    // size. The loop walks a copy, so a callback that leads to OnDestroy cannot clear the list
    // under it.
    const std::vector<std::shared_ptr<ICustomEventSender>> senders = mEventSenders;
    engine::Ref<CustomEventsHandlerManager> self(this);
    for (const auto& sender : senders) {
        sender->Init([self] {
            if (CustomEventsHandlerManager* manager = self.Get()) manager->OnSenderInited();
        });
    }
    // With no senders no callback comes, so init is finished here.
    if (senders.empty()) FinishInit();
}

// Relies on each sender completing exactly once, on failure too. With two senders the count goes
// 1, then 2 == 2, and FinishInit runs.
void CustomEventsHandlerManager::OnSenderInited() {
    if (++mSendersInited == mEventSenders.size()) FinishInit();
}

void CustomEventsHandlerManager::FinishInit() {
    if (IsDay0()) {
        if (ads::IAdsWatchDispatcher* dispatcher = mAdsWatchDispatcher.Get()) {
            mAdsWatchConnection = dispatcher->OnAdWatchEvent().Connect(this, &CustomEventsHandlerManager::OnAdsWatchedDay0);
        } else {
            engine::Log::Error(std::string(kLog) + "no ad-watch dispatcher; the day-0 ad milestones are not counted");
        }
    }
    mLevelConnection = game::GlobalGameData::OnLevelChangedEvent.Connect(this, &CustomEventsHandlerManager::OnLevelChanged);
    if (!mPlaytime650Sended || !mPlaytime1150Sended || !mPlaytime1500Sended) StartRoutine(TimeCheckRoutine());
    // Comes last, so whoever was waiting finds the events connected and the timed check started.
    mInitTasks.SetReady();
}

template <class F>
void CustomEventsHandlerManager::ForEachSender(F call) {
    // The copied shared_ptrs keep the senders alive through the loop even if a call leads to
    // OnDestroy.
    const std::vector<std::shared_ptr<ICustomEventSender>> senders = mEventSenders;
    for (const auto& sender : senders) call(*sender);
}

void CustomEventsHandlerManager::OnAdsWatchedDay0() {
    const std::string key = Key(SAVEDATA_ADS_WATCHED);
    int before = PlayerPrefs::GetInt(key, 0);
    if (before < 0) {
        engine::Log::Error(std::string(kLog) + "the stored day-0 ad count is damaged (negative); it starts again from 0");
        before = 0;
    }
    // Stops at INT_MAX because signed overflow is undefined.
    PlayerPrefs::SetInt(key, before < INT_MAX ? before + 1 : before);
    PlayerPrefs::Save();
    // Switches on the count before this ad: the tenth ad finds 9, stores 10 and sends the
    // milestone for 10. The eleventh finds 10 and sends nothing.
    switch (before) {
        case 9: ForEachSender([](ICustomEventSender& s) { s.SendEvent__ads_watched_d0_10(); }); break;
        case 19: ForEachSender([](ICustomEventSender& s) { s.SendEvent__ads_watched_d0_20(); }); break;
        case 24: ForEachSender([](ICustomEventSender& s) { s.SendEvent__ads_watched_d0_25(); }); break;
        default: break;
    }
}

// Levels match by exact value within their own window. Level 60 on the third day sends nothing,
// nor does level 120 on day 0.
void CustomEventsHandlerManager::OnLevelChanged(int level) {
    if (IsDay0()) {
        switch (level) {
            case 60: ForEachSender([](ICustomEventSender& s) { s.SendEvent__level_d0_60(); }); break;
            case 75: ForEachSender([](ICustomEventSender& s) { s.SendEvent__level_d0_75(); }); break;
            case 90: ForEachSender([](ICustomEventSender& s) { s.SendEvent__level_d0_90(); }); break;
            default: break;
        }
    } else if (IsFirstWeek()) {
        switch (level) {
            case 120: ForEachSender([](ICustomEventSender& s) { s.SendEvent__level_d7_120(); }); break;
            case 150: ForEachSender([](ICustomEventSender& s) { s.SendEvent__level_d7_150(); }); break;
            case 180: ForEachSender([](ICustomEventSender& s) { s.SendEvent__level_d7_180(); }); break;
            default: break;
        }
    }
}

void CustomEventsHandlerManager::CheckPlaytime() {
    // Clock time since the stored start, including time when the game was closed. A player back
    // after 2000 seconds gets the 650, 1150 and 1500 milestones on three successive checks.
    const double elapsed = (engine::DateTime::UtcNow() - mStartDT).TotalSeconds();
    // At most one milestone a check, the first outstanding one.
    auto send = [&](bool& sent, std::string_view key, const char* name, void (ICustomEventSender::*op)()) {
        // Sent first and stored after, so if the process ends in between, the milestone goes out
        // again next time instead of being lost.
        ForEachSender([op](ICustomEventSender& s) { (s.*op)(); });
        PlayerPrefs::SetInt(Key(key), 1);
        PlayerPrefs::Save();
        sent = true;
        engine::Log::Info(std::string(kLog) + name + " sent");
    };
    if (!mPlaytime650Sended && elapsed >= 650) {
        send(mPlaytime650Sended, SAVEDATA_PLAYTIME_650, "playtime_650", &ICustomEventSender::SendEvent__playtime_secs_650);
    } else if (!mPlaytime1150Sended && elapsed >= 1150) {
        send(mPlaytime1150Sended, SAVEDATA_PLAYTIME_1150, "playtime_1150", &ICustomEventSender::SendEvent__playtime_secs_1150);
    } else if (!mPlaytime1500Sended && elapsed >= 1500) {
        send(mPlaytime1500Sended, SAVEDATA_PLAYTIME_1500, "playtime_1500", &ICustomEventSender::SendEvent__playtime_secs_1500);
    }
}

engine::Routine CustomEventsHandlerManager::TimeCheckRoutine() {
    mTimeCheckRunning = true;
    // Once all three are sent nothing is left to check for this installation.
    while (!mPlaytime650Sended || !mPlaytime1150Sended || !mPlaytime1500Sended) {
        // The wait comes before the check, so the first check is one interval after init.
        co_await engine::WaitRealtime(CheckIntervalSeconds);
        CheckPlaytime();
    }
    mTimeCheckRunning = false;
}

// Clears the static factory on the engine's reset, after which RunInit builds the two standard
// senders again.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { CustomEventsHandlerManager::SetSenderFactory(nullptr); });

}  // namespace brenlow::analytics::adstargeting::custom
