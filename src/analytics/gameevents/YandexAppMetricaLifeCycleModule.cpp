#include "analytics/gameevents/YandexAppMetricaLifeCycleModule.h"

#include <utility>

#include "engine/app/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/tasks/TaskScheduler.h"
#include "game/state/BuildSettings.h"
#include "game/state/GlobalGameData.h"
#include "sdk/appmetrica/DesktopAppMetrica.h"

namespace brenlow::analytics::gameevents {

std::shared_ptr<sdk::IAppMetrica>& YandexAppMetricaLifeCycleModule::_metrica() {
    // Never destroyed: the SDK must not run its last batch while other statics are being torn down.
    // The game goes through pause before it ends, and pausing sends the buffer.
    static auto* metrica = new std::shared_ptr<sdk::IAppMetrica>();
    return *metrica;
}

sdk::IAppMetrica& YandexAppMetricaLifeCycleModule::Instance() {
    std::lock_guard<std::mutex> lock(syncRoot);
    // The desktop SDK stands in for the platform binding.
    auto& metrica = _metrica();
    if (!metrica) metrica = std::make_shared<sdk::DesktopAppMetrica>();
    return *metrica;
}

void YandexAppMetricaLifeCycleModule::SetInstance(std::shared_ptr<sdk::IAppMetrica> metrica) {
    std::shared_ptr<sdk::IAppMetrica> old;
    {
        std::lock_guard<std::mutex> lock(syncRoot);
        old = std::exchange(_metrica(), std::move(metrica));
    }
    // The old instance goes (and sends what it holds) outside the lock.
}

void YandexAppMetricaLifeCycleModule::ResetForTests() {
    _isInitialized = false;
    SetInstance(nullptr);
}

void YandexAppMetricaLifeCycleModule::Register() {
    engine::ComponentRegistry::Register<YandexAppMetricaLifeCycleModule>("YandexAppMetricaLifeCycleModule")
        .Field("ApiKey", &YandexAppMetricaLifeCycleModule::ApiKey)
        .Field("ExceptionsReporting", &YandexAppMetricaLifeCycleModule::ExceptionsReporting)
        .Field("SessionTimeoutSec", &YandexAppMetricaLifeCycleModule::SessionTimeoutSec)
        .Field("LocationTracking", &YandexAppMetricaLifeCycleModule::LocationTracking)
        .Field("Logs", &YandexAppMetricaLifeCycleModule::Logs)
        .Field("StatisticsSending", &YandexAppMetricaLifeCycleModule::StatisticsSending);
}

void YandexAppMetricaLifeCycleModule::Awake() {
    if (_isInitialized) BecomeDuplicate();
}

void YandexAppMetricaLifeCycleModule::BecomeDuplicate() {
    mDuplicate = true;
    engine::Destroy(GetGameObject());
}

void YandexAppMetricaLifeCycleModule::SetUpOnce() {
    // Set up on the first activation rather than in Awake: a scene runs every Awake before any
    // OnEnable, so by now the manager has switched this object off if it is not yet its turn.
    if (mDuplicate || mSetUp) return;
    if (_isInitialized) {
        BecomeDuplicate();
        return;
    }
    _isInitialized = true;
    mSetUp = true;
    // Only a root object can be kept across scene loads; a child lives as long as its root.
    if (!GetTransform()->Parent()) engine::DontDestroyOnLoad(GetGameObject());
    SetupMetrica(game::GlobalGameData::IsInstallSession());
    Instance().ResumeSession();
}

void YandexAppMetricaLifeCycleModule::Start() {
    if (mDuplicate) return;
    Instance().ResumeSession();
}

void YandexAppMetricaLifeCycleModule::SetupMetrica(bool isInstallSession) {
    engine::Log::Info(std::string("[YandexAppMetricaManager::SetupMetrica] isInstallSession:") +
                      (isInstallSession ? "True" : "False"));
    sdk::AppMetricaConfig config;
    // The key set on the scene object wins; otherwise the build settings' key.
    config.ApiKey = !ApiKey.empty() ? ApiKey : game::BuildSettings::Current().ApiKey;
    config.SessionTimeoutSec = SessionTimeoutSec;
    config.Logs = false;
    config.HandleFirstActivationAsUpdate = !isInstallSession;
    config.StatisticsSending = StatisticsSending;
    config.LocationTracking = false;
    Instance().Activate(config);
    ProcessCrashReports();
}

void YandexAppMetricaLifeCycleModule::ProcessCrashReports() {
    if (!ExceptionsReporting) return;
    for (const engine::CrashReport& report : engine::Application::CrashReports()) {
        // The file is the only copy until the SDK keeps the report durably.
        if (Instance().ReportError("Crash", "Time: " + report.Time.ToIsoString() + "\nText: " + report.Text)) {
            engine::Application::RemoveCrashReport(report.Name);
        } else {
            engine::Log::Warning("[YandexAppMetricaLifeCycleModule] crash report " + report.Name +
                                 " is kept for the next start: the SDK holds it in memory only");
        }
    }
}

void YandexAppMetricaLifeCycleModule::OnEnable() {
    SetUpOnce();
    if (mDuplicate || !ExceptionsReporting || mLogListener != 0) return;
    mLogListener = engine::Log::AddListener(
        [](const std::string& message, const std::string& stackTrace, engine::LogType type) {
            OnLogMessage(message, stackTrace, static_cast<int>(type));
        });
}

void YandexAppMetricaLifeCycleModule::OnDisable() {
    if (mLogListener == 0) return;
    engine::Log::RemoveListener(mLogListener);
    mLogListener = 0;
}

void YandexAppMetricaLifeCycleModule::OnLogMessage(const std::string& message, const std::string& stackTrace,
                                                   int type) {
    if (type != static_cast<int>(engine::LogType::Exception)) return;
    // The SDK is used on the main thread only; a message from another thread is handed over.
    if (engine::TaskScheduler::IsMainThread()) {
        Instance().ReportError(message, stackTrace);
    } else {
        engine::TaskScheduler::Post([message, stackTrace] { Instance().ReportError(message, stackTrace); });
    }
}

void YandexAppMetricaLifeCycleModule::OnApplicationPause(bool paused) {
    if (mDuplicate || paused == _actualPauseStatus) return;
    _actualPauseStatus = paused;
    if (paused) {
        Instance().PauseSession();
    } else {
        Instance().ResumeSession();
    }
}

// The engine's reset (tests, tools) makes the next start activate the SDK again.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&YandexAppMetricaLifeCycleModule::ResetForTests);

}  // namespace brenlow::analytics::gameevents
