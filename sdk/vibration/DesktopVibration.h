#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/json/ParamMap.h"
#include "sdk/delivery/OutboxWriter.h"
#include "sdk/vibration/IVibration.h"
#include "sdk/vibration/VibrationSettings.h"

namespace sdk {

/// Vibration on the desktop: there is no motor, so each call is a recorded no-op. Every call
/// ("has_vibrator", "vibrate") is appended to the outbox file (one JSON object a line) and handed to
/// the observer, so a scenario sees what a phone would have done.
class DesktopVibration : public IVibration {
public:
    /// Sees every call as it is made: its name and its values.
    using Observer = std::function<void(const std::string& call, const engine::ParamMap& params)>;

    /// Sets (or clears, with an empty function) the observer shared by every instance.
    static void SetObserver(Observer observer);
    /// "<persistent data folder>/vibration_outbox.jsonl".
    static std::string DefaultOutboxPath();

    /// A stand-in with `settings` (none: the settings in use, VibrationSettings::Current(), read at
    /// each call), writing to `outboxPath` (empty: the default path).
    explicit DesktopVibration(std::optional<VibrationSettings> settings = std::nullopt, std::string outboxPath = {});

    bool HasVibrator() override;
    void Vibrate(std::int64_t milliseconds) override;

    /// The settings in use.
    const VibrationSettings& Settings() const { return mSettings ? *mSettings : VibrationSettings::Current(); }
    /// The outbox file.
    const std::string& OutboxPath() const { return mOutbox.Path(); }

private:
    void Record(const char* call, const engine::ParamMap& params);

    std::optional<VibrationSettings> mSettings;
    OutboxWriter mOutbox;
};

}  // namespace sdk
