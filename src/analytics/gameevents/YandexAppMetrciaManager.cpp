/*
 * Delivers product events to the AppMetrica SDK, whose life-cycle module sits on a child object.
 * Awake finds that child and switches it off, and InitService switches it on when this service's
 * turn comes, finishing one frame later. After that, SendEvent merges the two parameter maps,
 * reports the event and, for selected events, pushes the SDK's buffer out at once.
 */
#include "analytics/gameevents/YandexAppMetrciaManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/routines/WaitFrame.h"

namespace brenlow::analytics::gameevents {

namespace {

// Used for log lines only. Text is returned as it is, because dumping it as JSON would add quotes;
// a missing value gives an empty string.
std::string ValueText(const engine::ParamMap::Value* value) {
    if (!value) return {};
    if (const auto* text = std::get_if<std::string>(value)) return *text;
    // Numbers and switches read as the event's JSON writes them.
    return std::visit([](const auto& v) { return engine::JsonRecord::Dump(engine::OrderedJson(v)); }, *value);
}

}  // namespace

void YandexAppMetrciaManager::Register() {
    engine::ComponentRegistry::Register<YandexAppMetrciaManager>("YandexAppMetrciaManager");
}

void YandexAppMetrciaManager::Awake() {
    auto* module = GetGameObject()->GetComponentInChildren<YandexAppMetricaLifeCycleModule>(true);
    mLifeCycleModule = module;
    if (!module) {
        engine::Log::Error("[YandexAppMetrciaManager] no YandexAppMetricaLifeCycleModule among the children; the SDK is never activated");
        return;
    }
    // Switching off a module on the manager's own object would switch off the manager too, so this
    // case stops before SetActive.
    if (module->GetGameObject() == GetGameObject()) {
        engine::Log::Error("[YandexAppMetrciaManager] the life-cycle module must sit on a child object, not on the manager's");
        return;
    }
    // The SDK is activated at this service's turn in the ordered start, not before.
    module->GetGameObject()->SetActive(false);
}

YandexAppMetricaLifeCycleModule* YandexAppMetrciaManager::LifeCycleModule() const { return mLifeCycleModule.Get(); }

// The returned task also completes when no module was found, so a missing SDK object does not hold
// up the services that start after this one.
engine::Task<void> YandexAppMetrciaManager::InitService(engine::CancellationToken) {
    if (auto* module = mLifeCycleModule.Get()) module->GetGameObject()->SetActive(true);
    engine::TaskCompletionSource<void> done;
    StartRoutine(CompleteNextFrame(done));
    return done.GetTask();
}

// The completion source is taken by value because the routine resumes after InitService has
// returned and its local is gone.
engine::Routine YandexAppMetrciaManager::CompleteNextFrame(engine::TaskCompletionSource<void> done) {
    co_await engine::WaitFrame();
    done.SetResult();
}

bool YandexAppMetrciaManager::IsFlushedAtOnce(GameEventsNames eventName) {
    switch (eventName) {
        case GameEventsNames::video_ads_watch:
        case GameEventsNames::level_start:
        case GameEventsNames::level_finish:
        case GameEventsNames::tutorial:
        case GameEventsNames::tutorial_level:
        case GameEventsNames::popup_show:
        case GameEventsNames::ab_group_main:
            return true;
        default:
            return false;
    }
}

// The event's own parameters win over the added ones. Own {level: 3} with added {level: 5, mode:
// 1} gives {level: 3, mode: 1}.
engine::ParamMap YandexAppMetrciaManager::Merge(const engine::ParamMap& parameters,
                                                const engine::ParamMap& additionalParameters) {
    engine::ParamMap merged = parameters;
    for (const auto& [key, value] : additionalParameters)
        if (!merged.Has(key)) merged.SetValue(key, value);
    return merged;
}

void YandexAppMetrciaManager::SendEvent(GameEventsNames eventName, const engine::ParamMap& parameters,
                                        const engine::ParamMap& additionalParameters) {
    // The debug snapshot is kept out of this service, before any merging or logging.
    if (eventName == GameEventsNames::user_props_debug) return;
    const engine::ParamMap merged = Merge(parameters, additionalParameters);
    if (eventName == GameEventsNames::ab_group_main)
        engine::Log::Info("[yandex] ab_group_main event; paramval: " + ValueText(merged.Find("ab_group_main_name")));
    // Here ab_group_main is a parameter key that any event may carry, not the event of the same
    // name checked above.
    if (const auto* cohort = merged.Find("ab_group_main"))
        engine::Log::Info("[yandex] params contain ab_group_main param; paramval: " + ValueText(cohort));
    sdk::IAppMetrica& metrica = YandexAppMetricaLifeCycleModule::Instance();
    metrica.ReportEvent(std::string(GameEventsNamesName(eventName)), merged);
    // The flush must follow ReportEvent, or the event just reported would not be part of it.
    if (IsFlushedAtOnce(eventName)) metrica.SendEventsBuffer();
}

}  // namespace brenlow::analytics::gameevents
