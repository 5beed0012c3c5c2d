#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Behaviour.h"
#include "sdk/appmetrica/IAppMetrica.h"

namespace brenlow::analytics::gameevents {

/// Activates the analytics SDK with the game's settings, follows pause and resume, and forwards
/// crash reports of earlier runs and exception log messages as errors. One module per run: a second
/// one destroys its own object.
class YandexAppMetricaLifeCycleModule : public engine::Behaviour {
public:
    /// The application's API key; empty takes the build settings' ApiKey. Never logged or stored.
    std::string ApiKey;
    /// Forward exceptions and crash reports.
    bool ExceptionsReporting = true;
    /// Session time-out passed to the SDK.
    std::uint32_t SessionTimeoutSec = 10;
    /// A setting activation does not use (location tracking is always off).
    bool LocationTracking = true;
    /// A setting activation does not use (SDK logging is always off).
    bool Logs = true;
    /// Passed to the SDK.
    bool StatisticsSending = true;

    /// The SDK instance, made on first use (the desktop SDK unless one was set).
    static sdk::IAppMetrica& Instance();
    /// Uses `metrica` as the SDK from now on (tests and the scenario driver); null forgets it.
    static void SetInstance(std::shared_ptr<sdk::IAppMetrica> metrica);
    /// True once a module has been set up in this run.
    static bool IsInitialized() { return _isInitialized; }
    /// Forgets the set-up module and the SDK instance (tests).
    static void ResetForTests();

    /// Activates the SDK; outside the install session the first activation counts as an update.
    void SetupMetrica(bool isInstallSession);
    /// Reports every crash report kept from earlier runs as an error and removes its file once the
    /// SDK keeps the report durably.
    void ProcessCrashReports();
    /// The last pause state passed to the SDK.
    bool ActualPauseStatus() const { return _actualPauseStatus; }

    /// Registers the component with its prefab fields (again: replaces).
    static void Register();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    static void OnLogMessage(const std::string& message, const std::string& stackTrace, int type);
    void SetUpOnce();
    void BecomeDuplicate();

    bool mDuplicate = false;
    bool mSetUp = false;
    bool _actualPauseStatus = false;
    std::uint64_t mLogListener = 0;

    static inline bool _isInitialized = false;
    static std::shared_ptr<sdk::IAppMetrica>& _metrica();
    static inline std::mutex syncRoot;
};

}  // namespace brenlow::analytics::gameevents
