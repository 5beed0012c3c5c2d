// Partner events from the game to the partner SDK stand-ins: one ad view through the ad-targeting
// manager to the social and remote-analytics stand-ins (each report kept durably, then written to
// its outbox and shown to its observer), and one play-time milestone to the attribution stand-in.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/tasks/TaskScheduler.h"
#include "sdk/appsflyer/AppsFlyer.h"
#include "sdk/appsflyer/DesktopAppsFlyer.h"
#include "sdk/facebook/DesktopFacebookSdk.h"
#include "sdk/facebook/FacebookSdk.h"
#include "sdk/firebase/DesktopFirebase.h"
#include "sdk/firebase/Firebase.h"
#include "services/FirebaseInitializer.h"

namespace fs = std::filesystem;
using brenlow::analytics::adstargeting::AdsTargetingAnalyticsManager;

namespace {

struct Partners {
    fs::path dir;
    std::shared_ptr<sdk::DesktopFacebookSdk> facebook;
    std::shared_ptr<sdk::DesktopFirebase> firebase;
    std::shared_ptr<sdk::DesktopAppsFlyer> appsflyer;
    std::int64_t observed = 0;

    Partners() {
        engine::Log::SetConsoleEnabled(false);
        engine::EngineModules::InstallAll();
        dir = fs::temp_directory_path() / ("quarrow-partners-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        sdk::FacebookSettings fb;
        fb.startDelay = 0;
        facebook = std::make_shared<sdk::DesktopFacebookSdk>(fb, (dir / "facebook_outbox.jsonl").string());
        sdk::FirebaseSettings fire;
        fire.checkDelay = 0;
        firebase = std::make_shared<sdk::DesktopFirebase>(fire, (dir / "firebase_outbox.jsonl").string());
        sdk::AppsFlyerSettings af;
        af.startDelay = 0;
        appsflyer = std::make_shared<sdk::DesktopAppsFlyer>(af, (dir / "appsflyer_outbox.jsonl").string());
        sdk::FacebookSdk::Set(facebook);
        sdk::Firebase::Set(firebase);
        sdk::AppsFlyer::Set(appsflyer);
        sdk::DesktopFacebookSdk::SetObserver([this](const sdk::ServiceRecord&) { ++observed; });
        sdk::DesktopFirebase::SetObserver([this](const sdk::ServiceRecord&) { ++observed; });
        sdk::DesktopAppsFlyer::SetObserver([this](const sdk::ServiceRecord&) { ++observed; });

        facebook->Init("1234567890", nullptr, nullptr);
        appsflyer->InitSDK("benchKey00000000000000", "com.example.bench");
        appsflyer->StartSDK();
        auto* initializer = engine::GameObject::Create("FirebaseInitializer")->AddComponent<brenlow::services::FirebaseInitializer>();
        auto* manager = engine::GameObject::Create("AdsTargetingAnalyticsManager")->AddComponent<AdsTargetingAnalyticsManager>();
        (void)initializer->InitService(engine::CancellationToken::None);
        (void)manager->InitService(engine::CancellationToken::None);
        engine::FrameLoop::RunFrames(5);
    }
    ~Partners() {
        engine::EngineModules::ResetAll();
        facebook.reset();
        firebase.reset();
        appsflyer.reset();
        fs::remove_all(dir);
    }
};

Partners& Shared() {
    static Partners partners;
    return partners;
}

// One frame with one ad view raised: the event queued by both providers and sent on the frame.
void BM_AdViewToBothPartnerStandIns(benchmark::State& state) {
    Partners& p = Shared();
    const std::int64_t before = p.observed;
    int count = 0;
    for (auto _ : state) {
        AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEW(++count);
        engine::FrameLoop::RunFrame(1.0 / 60);
    }
    state.counters["records_per_event"] = static_cast<double>(p.observed - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AdViewToBothPartnerStandIns)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A frame with nothing raised, for the difference: what the partners cost a frame when idle.
void BM_IdleFrame(benchmark::State& state) {
    Shared();
    for (auto _ : state) engine::FrameLoop::RunFrame(1.0 / 60);
}
BENCHMARK(BM_IdleFrame)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// One milestone to the attribution stand-in, as the milestone sender hands it over.
void BM_MilestoneToAttributionStandIn(benchmark::State& state) {
    Partners& p = Shared();
    const std::int64_t before = p.observed;
    for (auto _ : state) p.appsflyer->SendEvent("playtime_650", {});
    state.counters["records_per_event"] = static_cast<double>(p.observed - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MilestoneToAttributionStandIn)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
