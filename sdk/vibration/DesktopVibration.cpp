#include "sdk/vibration/DesktopVibration.h"

#include <utility>

#include "engine/app/Application.h"
#include "engine/modules/EngineModules.h"
#include "engine/time/DateTime.h"
#include "sdk/appmetrica/ParamJson.h"

namespace sdk {

namespace {

DesktopVibration::Observer& ObserverSlot() {
    // Never destroyed, so a stand-in that lives as long as the process can still reach it.
    static auto* observer = new DesktopVibration::Observer();
    return *observer;
}

}  // namespace

void DesktopVibration::SetObserver(Observer observer) { ObserverSlot() = std::move(observer); }

std::string DesktopVibration::DefaultOutboxPath() {
    return engine::Application::PersistentDataPath() + "/vibration_outbox.jsonl";
}

DesktopVibration::DesktopVibration(std::optional<VibrationSettings> settings, std::string outboxPath)
    : mSettings(settings), mOutbox(outboxPath.empty() ? DefaultOutboxPath() : std::move(outboxPath)) {}

bool DesktopVibration::HasVibrator() {
    engine::ParamMap params;
    params.Set("available", Settings().available);
    Record("has_vibrator", params);
    return Settings().available;
}

void DesktopVibration::Vibrate(std::int64_t milliseconds) {
    if (milliseconds <= 0) return;  // nothing to feel, nothing a phone would do
    engine::ParamMap params;
    params.Set("ms", milliseconds);
    // A device without a motor takes the call and does nothing, as a phone without one does.
    params.Set("felt", Settings().available);
    Record("vibrate", params);
}

void DesktopVibration::Record(const char* call, const engine::ParamMap& params) {
    std::string line = "{\"time\":";
    ParamJson::AppendString(line, engine::DateTime::UtcNow().ToIsoString());
    line += ",\"call\":";
    ParamJson::AppendString(line, call);
    line += ",\"params\":";
    ParamJson::AppendMap(line, params);
    line += "}\n";
    mOutbox.Append(line);
    if (const Observer& observer = ObserverSlot()) observer(call, params);
}

// The engine's reset (tests, tools) drops the observer of vibration calls.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { ObserverSlot() = {}; });

}  // namespace sdk
