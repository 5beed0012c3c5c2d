#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/IAdsProvider.h"
#include "ads/IAdsProviderFactory.h"
#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "analytics/adstargeting/IAnlyticsProvider.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/analytics/AnalyticsTestSupport.h"
#include "game/startup/StartupFixture.h"

namespace ads_test {

using brenlow::ads::AdShowResTypes;
using brenlow::ads::AdTypes;
using brenlow::ads::PlacementId;

/// A provider the test steers: ready or not, started at once or later, answering a show at once with
/// a given outcome or holding it until the test answers (once, twice, never).
class TestAdsProvider : public engine::Behaviour, public brenlow::ads::IAdsProvider {
public:
    bool ready = true;
    bool initAtOnce = true;
    std::optional<AdShowResTypes> answerAtOnce;  ///< none: the show waits for Answer()
    std::string network = "test_network";
    std::string creative = "creative_7";
    int shows = 0, bannerShows = 0, bannerHides = 0, debugs = 0;
    std::vector<std::pair<PlacementId, AdTypes>> readyAsks;
    std::vector<std::pair<PlacementId, AdTypes>> showAsks;
    std::function<void()> initComplete;
    std::function<void(AdShowResTypes)> held;

    void Init(std::function<void()> complete) override {
        if (initAtOnce) {
            if (complete) complete();
        } else {
            initComplete = std::move(complete);
        }
    }
    std::string GetNetworkName(AdTypes) override { return network; }
    std::string GetCreativeID(AdTypes) override { return creative; }
    void ShowDebug() override { ++debugs; }
    bool AdIsReady(PlacementId p, AdTypes t) override {
        readyAsks.emplace_back(p, t);
        return ready;
    }
    void ShowAd(PlacementId p, AdTypes t, std::function<void(AdShowResTypes)> cb) override {
        ++shows;
        showAsks.emplace_back(p, t);
        if (answerAtOnce) {
            cb(*answerAtOnce);
            return;
        }
        held = std::move(cb);
    }
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override { ++bannerHides; }

    /// Answers the held show (the callback is kept, so a test can answer again).
    void Answer(AdShowResTypes result) {
        ASSERT_TRUE(held) << "no show is held";
        held(result);
    }
};

/// Makes TestAdsProviders on "AdsProvider_<type>" objects; Huawei gets none, as a type without an implementation.
class TestProviderFactory : public brenlow::ads::IAdsProviderFactory {
public:
    explicit TestProviderFactory(std::function<void(TestAdsProvider&)> made) : mMade(std::move(made)) {}
    brenlow::ads::IAdsProvider* CreateAdsProvider(brenlow::ads::AdsProviderTypes type, engine::Transform* parent) override {
        engine::GameObject* go =
            engine::GameObject::Create("AdsProvider_" + std::string(brenlow::ads::AdsProviderTypesName(type)), parent);
        if (type == brenlow::ads::AdsProviderTypes::Huawei) return nullptr;
        auto* provider = go->AddComponent<TestAdsProvider>();
        if (mMade) mMade(*provider);
        return provider;
    }

private:
    std::function<void(TestAdsProvider&)> mMade;
};

/// Keeps every ad-targeting event as its name ("custom_ad_view:5" for the per-view event).
class RecordingTargeting : public brenlow::analytics::adstargeting::IAnlyticsProvider {
public:
    std::vector<std::string> events;
    void Init() override {}
    void LOG_EVENT_TUTORIAL_END() override { events.push_back("custom_tutorial_end"); }
    void LOG_EVENT_ADS_VIEWS_COUNT_1() override { events.push_back("custom_ads_views_count_1"); }
    void LOG_EVENT_ADS_VIEWS_COUNT_5() override { events.push_back("custom_ads_views_count_5"); }
    void LOG_EVENT_ADS_VIEWS_COUNT_10() override { events.push_back("custom_ads_views_count_10"); }
    void LOG_EVENT_ADS_VIEWS_COUNT_20() override { events.push_back("custom_ads_views_count_20"); }
    void LOG_EVENT_ADS_VIEWS_COUNT_40() override { events.push_back("custom_ads_views_count_40"); }
    void LOG_EVENT_ADS_VIEW(int cnt) override { events.push_back("custom_ad_view:" + std::to_string(cnt)); }
    void LOG_EVENT_LEVEL_COMPLETED_5() override { events.push_back("custom_level_completed_5"); }
    void LOG_EVENT_LEVEL_COMPLETED_10() override { events.push_back("custom_level_completed_10"); }
    void LOG_EVENT_LEVEL_COMPLETED_20() override { events.push_back("custom_level_completed_20"); }
    void LOG_EVENT_LEVEL_COMPLETED_40() override { events.push_back("custom_level_completed_40"); }
    void LOG_EVENT_AD_REVENUE(double, const std::string&, const std::string&, const std::string&,
                              const std::string&) override {
        events.push_back("ad_revenue");
    }
};

/// The game state of a 100-level catalogue with interstitials from level 4, intervals of 60 s (after an
/// interstitial) and 90 s (after a rewarded ad), banners from level 2; the event pipeline with a recording
/// sink; the ad-targeting entry point with a recording provider; and, from MakeManager, the ad manager
/// with a test provider.
class AdsFixture : public startup_test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        WriteCatalogue(100);
        WriteConfig(Config());
        InitState();
        auto* events = engine::GameObject::Create("GameEventsAnalyticsManager")
                           ->AddComponent<brenlow::analytics::gameevents::GameEventsAnalyticsManager>();
        events->SetupDI({&sink});
        (void)events->InitService(engine::CancellationToken::None);
        engine::FrameLoop::RunFrames(2);
        auto* targeting = engine::GameObject::Create("AdsTargetingAnalyticsManager")
                              ->AddComponent<brenlow::analytics::adstargeting::AdsTargetingAnalyticsManager>();
        targeting->AddProvider(&targetingEvents);
    }
    virtual std::string Config() const {
        return R"({"ConfigVersion": 1, "MaxLoopLevel": 100, "CohortMainParamsCount": 3,
                   "AdShowIntervalInterstitial": 60, "AdShowIntervalInterstitialByRewarded": 90,
                   "BannerAdsShowAtLevel": 2, "BannerAdNotActiveInFirsSession": 0,
                   "InterstitialsLevelStart": {"ADStartShowOnLevel_PauseResumeRestart": 5,
                     "ADStartShowOnLevel_GameNextLevel": 4, "ADStartShowOnLevel_GameRestart": 3,
                     "ADStartShowOnLevel_StartLevelStart": 6}})";
    }

    /// The ad manager on its own object, started with a test provider (set up by `setup`).
    brenlow::ads::AdsManager* MakeManager(std::function<void(TestAdsProvider&)> setup = {}) {
        engine::GameObject* go = engine::GameObject::Create("AdsManager");
        auto* manager = go->AddComponent<brenlow::ads::AdsManager>();
        manager->SetupDI(brenlow::ads::AdsProviderTypes::ApplovinMax,
                         std::make_unique<TestProviderFactory>([this, setup](TestAdsProvider& p) {
                             provider = &p;
                             if (setup) setup(p);
                         }));
        initTask = manager->InitService(engine::CancellationToken::None);
        return manager;
    }
    /// Moves the wall clock on.
    static void Advance(double seconds) {
        engine::Clock::Advance(static_cast<std::int64_t>(seconds * engine::TimeSpan::TicksPerSecond));
    }
    /// Runs `frames` frames.
    static void Frames(int frames) { engine::FrameLoop::RunFrames(frames); }

    /// The events of one name the sink received, in order.
    std::vector<quarrow::test::RecordingSink::Received> Events(const std::string& name) const {
        std::vector<quarrow::test::RecordingSink::Received> out;
        for (const auto& e : sink.events)
            if (brenlow::analytics::gameevents::GameEventsNamesName(e.name) == name) out.push_back(e);
        return out;
    }

    quarrow::test::RecordingSink sink;
    RecordingTargeting targetingEvents;
    TestAdsProvider* provider = nullptr;
    engine::Task<void> initTask;
};

}  // namespace ads_test
