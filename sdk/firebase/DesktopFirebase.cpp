/*
 * Imitates a remote-analytics SDK whose use depends on a dependency check.
 * CheckAndFixDependenciesAsync queues a callback and sets a timer, FinishCheck sets mStatus, and
 * AnswerWaiting calls the callbacks. SetAnalyticsCollectionEnabled and LogEvent need the status
 * Available, so the check must end first; events also need mCollection. Accepted events go to
 * mLink, which holds them until enabling collection starts delivery.
 */
#include "sdk/firebase/DesktopFirebase.h"

#include <utility>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "sdk/firebase/FirebaseAnalyticsNames.h"

namespace sdk {

namespace {

DesktopFirebase::Observer& ObserverSlot() {
    // Never destroyed, so an SDK that lives as long as the process can still reach it.
    static auto* observer = new DesktopFirebase::Observer();
    return *observer;
}

constexpr const char* kLog = "[FirebaseSdk] ";

}  // namespace

void DesktopFirebase::SetObserver(Observer observer) { ObserverSlot() = std::move(observer); }

std::string DesktopFirebase::DefaultOutboxPath() {
    return engine::Application::PersistentDataPath() + "/firebase_outbox.jsonl";
}

DesktopFirebase::DesktopFirebase(FirebaseSettings settings, std::string outboxPath)
    : mSettings(settings),
      mLink("FirebaseSdk", outboxPath.empty() ? DefaultOutboxPath() : outboxPath,
            ServiceLink::BesideOutbox(outboxPath.empty() ? DefaultOutboxPath() : outboxPath, "firebase_queue.sqlite"),
            [](const ServiceRecord& record) {
                const Observer observer = ObserverSlot();  // a copy: the observer may replace itself
                if (observer) observer(record);
            }) {}

void DesktopFirebase::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    mLink.Record("check_dependencies", "check_dependencies");
    if (done) mWaiting.push_back(std::move(done));
    if (mStatus) {
        // Known already: answered at the next frame, never inside this call.
        mTimers.After(0, [this] { AnswerWaiting(); });
        return;
    }
    if (mChecking) return;  // answered with the check under way
    mChecking = true;
    mTimers.After(mSettings.checkDelay, [this] { FinishCheck(); });
}

void DesktopFirebase::FinishCheck() {
    mChecking = false;
    // Set before the callbacks run, so with Available a callback can switch collection on or log
    // events at once.
    mStatus = mSettings.usable ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
    engine::ParamMap params;
    params.Set("status", DependencyStatusName(*mStatus));
    mLink.Record("dependencies", "dependencies", std::move(params));
    AnswerWaiting();
}

void DesktopFirebase::AnswerWaiting() {
    const DependencyStatus status = mStatus.value_or(DependencyStatus::UnavailableOther);
    std::vector<std::function<void(DependencyStatus)>> waiting;
    // A callback may ask for another check; emptying mWaiting first keeps that push out of this
    // loop and leaves it for the timer set by the new call.
    waiting.swap(mWaiting);
    for (const auto& done : waiting) done(status);
}

bool DesktopFirebase::Usable(const char* what) {
    if (mStatus == DependencyStatus::Available) return true;
    if (!mWarnedUnusable) {
        mWarnedUnusable = true;
        engine::Log::Error(std::string(kLog) + what + " is refused: " +
                           (mStatus ? "the device cannot run the SDK (" + std::string(DependencyStatusName(*mStatus)) + ")"
                                    : std::string("the dependency check has not ended")) +
                           "; later calls are refused without a line");
    }
    return false;
}

void DesktopFirebase::SetAnalyticsCollectionEnabled(bool enabled) {
    if (!Usable("switching analytics collection")) return;
    // Switching collection off does not stop a delivery already begun; it makes LogEvent drop new
    // events instead.
    mCollection = enabled;
    engine::ParamMap params;
    params.Set("enabled", enabled);
    mLink.Record("set_collection", "set_collection", std::move(params));
    // Events a dead process accepted go once collection is on again.
    if (enabled && !mLink.Delivering()) mLink.BeginDelivery();
}

void DesktopFirebase::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
    if (!Usable("an event") || !mCollection) {
        // Counts both reasons for refusal. Such an event never reaches the queue, so enabling
        // collection later does not bring it back.
        ++mDropped;
        return;
    }
    engine::ParamMap params;
    for (const FirebaseParameter& p : parameters) {
        // This parameter's value is masked before the event is queued, so its text reaches neither
        // queue nor outbox. "banner_1" becomes "(not written)", while an empty string stays empty,
        // which still tells a blank value from a filled one; a value that is no string is masked
        // too.
        if (p.Name == FirebaseAnalyticsNames::ParameterAdUnitName) {
            const auto* text = std::get_if<std::string>(&p.Value);
            params.Set(p.Name, text && text->empty() ? std::string() : std::string("(not written)"));
            continue;
        }
        std::visit([&](const auto& value) { params.Set(p.Name, value); }, p.Value);
    }
    mLink.Accept("event", name, std::move(params));
}

// The reset registered here clears the observer shared by all instances, not the instances
// themselves.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { ObserverSlot() = {}; });

}  // namespace sdk
