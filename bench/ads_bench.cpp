// The ad manager's decisions: AdIsReady for a rewarded placement without reports, for an admitted
// interstitial with its video_ads_available report, for an interstitial refused by its interval (the
// report throttled), a ShowAd refused because a show runs, and one whole show that the provider
// answers at once (the counter stored durably, the reports, the routine's frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "ads/AdsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "analytics/gameevents/IGameEventsAnalytics.h"
#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tasks/TaskScheduler.h"
#include "game/state/GlobalGameData.h"

namespace {

using brenlow::ads::AdShowResTypes;
using brenlow::ads::AdsManager;
using brenlow::ads::AdTypes;
using brenlow::ads::PlacementId;
using brenlow::analytics::gameevents::GameEventsAnalyticsManager;
using brenlow::game::GlobalGameData;

// A provider with an ad always loaded that ends every show at once as watched (or holds it).
class BenchProvider : public engine::Behaviour, public brenlow::ads::IAdsProvider {
public:
    static inline bool hold = false;
    static inline std::function<void(AdShowResTypes)> held;
    void Init(std::function<void()> complete) override { complete(); }
    std::string GetNetworkName(AdTypes) override { return "bench_network"; }
    std::string GetCreativeID(AdTypes) override { return "creative"; }
    void ShowDebug() override {}
    bool AdIsReady(PlacementId, AdTypes) override { return true; }
    void ShowAd(PlacementId, AdTypes, std::function<void(AdShowResTypes)> cb) override {
        if (hold) {
            held = std::move(cb);
            return;
        }
        cb(AdShowResTypes::Watched);
    }
    void ShowBanner() override {}
    void HideBanner() override {}
};

class BenchFactory : public brenlow::ads::IAdsProviderFactory {
public:
    brenlow::ads::IAdsProvider* CreateAdsProvider(brenlow::ads::AdsProviderTypes, engine::Transform* parent) override {
        return engine::GameObject::Create("AdsProvider_Bench", parent)->AddComponent<BenchProvider>();
    }
};

class CountingSink : public brenlow::analytics::gameevents::IGameEventsAnalytics {
public:
    std::int64_t events = 0;
    void SendEvent(brenlow::analytics::gameevents::GameEventsNames, const engine::ParamMap&,
                   const engine::ParamMap&) override {
        ++events;
    }
};

// The shipped package and game state, the event pipeline with a counting sink, the ad manager started.
CountingSink& Stage() {
    static CountingSink sink;
    static bool built = false;
    if (built) return sink;
    built = true;
    engine::Log::SetConsoleEnabled(false);
    engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
    const auto dir = std::filesystem::temp_directory_path() / ("quarrow-ads-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    std::filesystem::create_directories(dir);
    // The watched counter is saved as the game saves it: durably, to the preferences file.
    if (!engine::PlayerPrefs::Open((dir / "prefs.sqlite").string())) engine::Log::Error("[ads_bench] no preferences file");
    engine::EngineModules::InstallAll();
    engine::TaskScheduler::Install();
    bool ready = false;
    GlobalGameData::Init([&ready] { ready = true; });
    for (int i = 0; i < 10 && !ready; ++i) engine::FrameLoop::RunFrames(1);
    GlobalGameData::SetLevel(20);
    auto* events = engine::GameObject::Create("GameEventsAnalyticsManager")->AddComponent<GameEventsAnalyticsManager>();
    events->SetupDI({&sink});
    (void)events->InitService(engine::CancellationToken::None);
    auto* ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    ads->SetupDI(brenlow::ads::AdsProviderTypes::Fake, std::make_unique<BenchFactory>());
    (void)ads->InitService(engine::CancellationToken::None);
    engine::FrameLoop::RunFrames(2);
    return sink;
}

void BM_AdIsReadyRewardedWithoutReport(benchmark::State& state) {
    Stage();
    for (auto _ : state) benchmark::DoNotOptimize(AdsManager::AdIsReady(PlacementId::Hint, true));
}
BENCHMARK(BM_AdIsReadyRewardedWithoutReport);

void BM_AdIsReadyInterstitialAdmittedAndReported(benchmark::State& state) {
    CountingSink& sink = Stage();
    const std::int64_t before = sink.events;
    for (auto _ : state) {
        if (!AdsManager::AdIsReady(PlacementId::game_next_level, false)) state.SkipWithError("refused");
    }
    if (sink.events - before != static_cast<std::int64_t>(state.iterations())) state.SkipWithError("reports missing");
}
BENCHMARK(BM_AdIsReadyInterstitialAdmittedAndReported);

void BM_AdIsReadyInterstitialRefusedByInterval(benchmark::State& state) {
    Stage();
    AdsManager::ShowAd(PlacementId::game_next_level, nullptr);
    engine::FrameLoop::RunFrames(1);
    for (auto _ : state) {
        if (AdsManager::AdIsReady(PlacementId::game_next_level, false)) state.SkipWithError("admitted");
    }
}
BENCHMARK(BM_AdIsReadyInterstitialRefusedByInterval);

void BM_ShowAdRefusedWhileAShowRuns(benchmark::State& state) {
    Stage();
    int canceled = 0;
    std::function<void(AdShowResTypes)> cb = [&canceled](AdShowResTypes r) { canceled += r == AdShowResTypes::Canceled; };
    BenchProvider::hold = true;
    AdsManager::ShowAd(PlacementId::Hint, nullptr);  // held by the provider: a show runs
    BenchProvider::hold = false;
    for (auto _ : state) AdsManager::ShowAd(PlacementId::Hint, cb);
    BenchProvider::held(AdShowResTypes::Watched);
    engine::FrameLoop::RunFrames(1);
    if (canceled != static_cast<int>(state.iterations())) state.SkipWithError("not refused");
}
BENCHMARK(BM_ShowAdRefusedWhileAShowRuns);

// The provider answers within its ShowAd, so the whole show ends within the call (no frame); the
// frame run after it is part of the figure.
void BM_WholeShowAnsweredAtOnce(benchmark::State& state) {
    Stage();
    int watched = 0;
    std::function<void(AdShowResTypes)> cb = [&watched](AdShowResTypes r) { watched += r == AdShowResTypes::Watched; };
    for (auto _ : state) {
        AdsManager::ShowAd(PlacementId::Hint, cb);
        engine::FrameLoop::RunFrames(1);
    }
    if (watched != static_cast<int>(state.iterations())) state.SkipWithError("not watched");
}
BENCHMARK(BM_WholeShowAnsweredAtOnce);

void BM_EmptyFrame(benchmark::State& state) {
    Stage();
    for (auto _ : state) engine::FrameLoop::RunFrames(1);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
