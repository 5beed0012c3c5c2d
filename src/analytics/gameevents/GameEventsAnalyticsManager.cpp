#include "analytics/gameevents/GameEventsAnalyticsManager.h"

#include <chrono>
#include <exception>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/routines/WaitFrame.h"
#include "engine/tasks/CancellationTokenRegistration.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/time/Time.h"
#include "game/state/GlobalGameData.h"

namespace brenlow::analytics::gameevents {

namespace {

GameEventsAnalyticsManager::CohortTextSource& CohortSource() {
    static GameEventsAnalyticsManager::CohortTextSource source;
    return source;
}

bool IsDropped(GameEventsNames name) {
    return name == GameEventsNames::game_started || name == GameEventsNames::activity ||
           name == GameEventsNames::user_props_debug;
}

}  // namespace

GameEventsAnalyticsManager* GameEventsAnalyticsManager::Instance() {
    if (sInstance && !engine::Object::IsAlive(sInstanceId)) sInstance = nullptr;
    return sInstance;
}

void GameEventsAnalyticsManager::Register() {
    engine::ComponentRegistry::Register<GameEventsAnalyticsManager>("GameEventsAnalyticsManager");
}

void GameEventsAnalyticsManager::Awake() {
    sInstance = this;
    sInstanceId = Id();
    // Before any Start: the start-up routine draws the cohort only after the main scene has awoken.
    ListenToCohortDraws();
}

void GameEventsAnalyticsManager::OnDestroy() {
    // What still waits goes to the sinks before the pipeline goes.
    SendAll();
    mInitRegistration.Unregister();
    mCohortDraws.Disconnect();
    if (sInstance == this) {
        sInstance = nullptr;
        sInstanceId = {};
    }
}

void GameEventsAnalyticsManager::Update() { Send(); }

void GameEventsAnalyticsManager::OnApplicationFocus(bool hasFocus) {
    mUnfocused = !hasFocus;
    if (mUnfocused) SendAll();
}

void GameEventsAnalyticsManager::OnApplicationPause(bool paused) {
    mPaused = paused;
    if (mPaused) SendAll();
}

void GameEventsAnalyticsManager::SetupDI(std::vector<IGameEventsAnalytics*> analyticsElems) {
    mAnalyticsElems.clear();
    for (IGameEventsAnalytics* sink : analyticsElems) {
        if (!sink) continue;
        Sink entry;
        entry.sink = sink;
        if (auto* object = dynamic_cast<engine::Object*>(sink)) {
            entry.object = object->Id();
            entry.isObject = true;
        }
        mAnalyticsElems.push_back(entry);
    }
    if (!Instance()) {
        sInstance = this;
        sInstanceId = Id();
    }
    // A manager made the one in use here without having awoken (created inactive) still hears the draws.
    ListenToCohortDraws();
}

void GameEventsAnalyticsManager::ListenToCohortDraws() {
    if (mCohortDraws.Connected()) return;
    mCohortDraws = game::GlobalGameData::OnCohortGroupChangedEvent.Connect(this, &GameEventsAnalyticsManager::OnCohortGroupChanged);
}

void GameEventsAnalyticsManager::OnCohortGroupChanged(game::CohortGroupChangeTypes change, const std::string& name) {
    // Every live manager listens, but reports go to the one in use: a second manager never doubles them.
    if (Instance() != this) return;
    SendEvent__ab_group_main(change == game::CohortGroupChangeTypes::Added ? ABGroupActionTypes::Add
                                                                            : ABGroupActionTypes::Remove,
                             name);
}

void GameEventsAnalyticsManager::SetCohortTextSource(CohortTextSource source) { CohortSource() = std::move(source); }

void GameEventsAnalyticsManager::ResetAvailabilityThrottle() { sLastAvailabeCheck.clear(); }

engine::ParamMap GameEventsAnalyticsManager::CohortParams() {
    const auto& source = CohortSource();
    const std::string text = source ? source() : game::GlobalGameData::AvailableCohortGroupString();
    engine::ParamMap params;
    if (!text.empty()) params.Set("ab_group_main", EventData::ToLower(text));
    return params;
}

void GameEventsAnalyticsManager::AddEvent(EventData ev) {
    GameEventsAnalyticsManager* manager = Instance();
    if (!manager) return;
    ev.AddAdditionalParams(CohortParams());
    if (IsDropped(ev.EventName)) return;
    // An event that finds nothing waiting goes to the sinks at once; one behind a backlog (events queued
    // before the start) takes its turn as the frames drain it.
    if (manager->Enqueue(std::move(ev))) {
        manager->SendAll();
    } else {
        manager->Send();
    }
}

void GameEventsAnalyticsManager::AddEventLate(EventData ev) {
    if (!Instance()) return;
    ev.AddAdditionalParams(CohortParams());
    ev.SaveLateEvent();
}

bool GameEventsAnalyticsManager::Enqueue(EventData ev) {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    mQueueList.push_back(std::move(ev));
    return mQueueList.size() == 1;
}

std::size_t GameEventsAnalyticsManager::QueuedCount() const {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    return mQueueList.size();
}

void GameEventsAnalyticsManager::Send() { SendWithin(!mUnfocused && !mPaused); }

void GameEventsAnalyticsManager::SendAll() { SendWithin(false); }

void GameEventsAnalyticsManager::SendWithin(bool budgeted) {
    // A sink that posts an event while it is being called only queues it; this loop sends it next.
    if (!mInited || mSending) return;
    {
        // Nothing waiting (most frames): no clock read, no budget kept.
        std::lock_guard<std::mutex> lock(mQueueMutex);
        if (mQueueList.empty()) return;
    }
    using Clock = std::chrono::steady_clock;
    if (mBudgetFrame != engine::Time::FrameCount()) {
        mBudgetFrame = engine::Time::FrameCount();
        mBudgetSpent = 0;
    }
    if (budgeted && mBudgetSpent >= SendBudgetSeconds) return;
    mSending = true;
    const Clock::time_point start = Clock::now();
    while (true) {
        std::optional<EventData> ev;
        {
            std::lock_guard<std::mutex> lock(mQueueMutex);
            if (mQueueList.empty()) break;
            ev.emplace(std::move(mQueueList.front()));
            mQueueList.pop_front();
        }
        EventData::RemoveLateEvent(ev->EventName);
        HandToSinks(*ev);
        engine::Log::Info("[GameEventsAnalyticsManager::SendEvent] " + ev->GetJson());
        // The rest waits for the next frame once this one has spent its share.
        if (budgeted && mBudgetSpent + std::chrono::duration<double>(Clock::now() - start).count() >= SendBudgetSeconds) break;
    }
    mBudgetSpent += std::chrono::duration<double>(Clock::now() - start).count();
    mSending = false;
}

void GameEventsAnalyticsManager::HandToSinks(const EventData& ev) {
    for (const Sink& entry : mAnalyticsElems) {
        if (entry.isObject && !engine::Object::IsAlive(entry.object)) continue;
        // One failing sink must not keep the event from the others, nor reach the code that posted it.
        try {
            entry.sink->SendEvent(ev.EventName, ev.Parameters, ev.AdditionalParams);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[GameEventsAnalyticsManager::SendEvent] a sink failed on ") +
                               std::string(GameEventsNamesName(ev.EventName)) + ": " + e.what());
        } catch (...) {
            engine::Log::Error(std::string("[GameEventsAnalyticsManager::SendEvent] a sink failed on ") +
                               std::string(GameEventsNamesName(ev.EventName)));
        }
    }
}

engine::Task<void> GameEventsAnalyticsManager::InitService(engine::CancellationToken token) {
    engine::TaskCompletionSource<void> done;
    engine::Task<void> task = done.GetTask();
    if (token.IsCancellationRequested()) {
        done.SetCanceled();
        return task;
    }
    mInitRegistration = token.Register([done] { done.SetCanceled(); });
    StartRoutine(InitRoutine(done));
    return task;
}

engine::Routine GameEventsAnalyticsManager::InitRoutine(engine::TaskCompletionSource<void> done) {
    co_await engine::WaitFrame();
    mInited = true;
    std::vector<EventData> late = EventData::GetSavedLateEvents();
    for (EventData& ev : late) Enqueue(std::move(ev));
    Send();
    mInitDone = true;
    mInitRegistration.Unregister();
    done.SetResult();
}

// The engine's reset (tests, tools) forgets the availability checks and the cohort source.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] {
    GameEventsAnalyticsManager::ResetAvailabilityThrottle();
    GameEventsAnalyticsManager::SetCohortTextSource({});
});

}  // namespace brenlow::analytics::gameevents
