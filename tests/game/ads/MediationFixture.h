/*
 * Common ground for tests of the AppLovin MAX ads provider: a game state, known ad unit ids in the
 * build settings, and a recording SDK that the test drives by hand. SetUp writes the catalogue and
 * the configuration before InitState, and puts the settings and the SDK in place before
 * StartProvider can add a provider. From there a test raises SDK callbacks through `fake`,
 * describes ads with Ad and lets time pass with Run.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ApplovinMaxAdsProvider.h"
#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "analytics/adstargeting/IAnlyticsProvider.h"
#include "engine/core/GameObject.h"
#include "game/state/BuildSettings.h"
#include "game/startup/StartupFixture.h"
#include "sdk/mediation/RecordingMediationSdk.h"
#include "services/GDPRManager.h"

namespace mediation_test {

// Each format has an id of its own, so a call that carries the wrong format's unit fails a
// comparison.
inline const std::string kInter = "0123456789abcdef";
inline const std::string kReward = "fedcba9876543210";
inline const std::string kBanner = "00112233aabbccdd";
// The parentheses matter: they give 86 times the letter K, while braces would pick the initializer
// list and give the two characters V (code 86) and K.
inline const std::string kKey(86, 'K');

/// An ad-targeting provider that keeps the revenue reports.
class RevenueRecorder : public brenlow::analytics::adstargeting::IAnlyticsProvider {
public:
    struct Revenue {
        double revenue;
        std::string currency, adUnit, network, country;
    };
    std::vector<Revenue> revenues;

    void Init() override {}
    void LOG_EVENT_TUTORIAL_END() override {}
    void LOG_EVENT_ADS_VIEWS_COUNT_1() override {}
    void LOG_EVENT_ADS_VIEWS_COUNT_5() override {}
    void LOG_EVENT_ADS_VIEWS_COUNT_10() override {}
    void LOG_EVENT_ADS_VIEWS_COUNT_20() override {}
    void LOG_EVENT_ADS_VIEWS_COUNT_40() override {}
    void LOG_EVENT_ADS_VIEW(int) override {}
    void LOG_EVENT_LEVEL_COMPLETED_5() override {}
    void LOG_EVENT_LEVEL_COMPLETED_10() override {}
    void LOG_EVENT_LEVEL_COMPLETED_20() override {}
    void LOG_EVENT_LEVEL_COMPLETED_40() override {}
    void LOG_EVENT_AD_REVENUE(double revenue, const std::string& currencyCode, const std::string& adUnitIdentifier,
                              const std::string& networkName, const std::string& countryCode) override {
        // The values must follow the field order of Revenue. Four of them are strings, so a swap
        // would still compile.
        revenues.push_back({revenue, currencyCode, adUnitIdentifier, networkName, countryCode});
    }
};

/// A game state with a configuration, build settings with ad unit ids, and the recording mediation SDK.
class MediationFixture : public startup_test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        WriteCatalogue(20);
        WriteConfig(R"({"ConfigVersion": 1, "MaxLoopLevel": 20, "CohortMainParamsCount": 3, "Ads_AdaptiveBannerActive": 1,
                        "GDPRPopupShowOnFinishLevel1": 1, "ParamsOnStart": {"hintCount": 3}})");
        InitState();
        // The current settings are copied, changed and set back whole, so the fields not named
        // here keep their values.
        brenlow::game::BuildSettings changed = brenlow::game::BuildSettings::Current();
        changed.APPLOVINMAX_SDK_KEY = kKey;
        changed.ApplovinMaxAdInterstitial_AD_UNIT_ID = kInter;
        changed.ApplovinMaxAdRewarded_AD_UNIT_ID = kReward;
        changed.ApplovinMaxAdBanner_AD_UNIT_ID = kBanner;
        brenlow::game::BuildSettings::Set(changed);
        fake = std::make_shared<sdk::RecordingMediationSdk>();
        // The SDK is set on the class, not on one provider. A new recorder for each test keeps the
        // calls of one test out of the next.
        brenlow::ads::ApplovinMaxAdsProvider::SetSdk(fake);
    }

    /// Runs frames of 1/60 s for `seconds`.
    static void Run(double seconds) {
        // The small margin absorbs rounding in the running sum: 0.5 s should take 30 frames, and a
        // sum that lands just under 0.5 after them must not add a 31st.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) engine::FrameLoop::RunFrames(1);
    }
    /// A provider on its own object, started; the SDK reports its start with `state` (none: never).
    brenlow::ads::ApplovinMaxAdsProvider* StartProvider(
        std::optional<sdk::MediationConfiguration::ConsentDialogState> state = sdk::MediationConfiguration::ConsentDialogState::DoesNotApply) {
        engine::GameObject* go = engine::GameObject::Create("AdsProvider_ApplovinMax");
        auto* provider = go->AddComponent<brenlow::ads::ApplovinMaxAdsProvider>();
        provider->Init([this] { ++completed; });
        // Fired after Init, so the report reaches a provider that has already started. With no
        // state the start stays open, and the test can fire it later.
        if (state) fake->FireInitialized({*state, "DE"});
        engine::FrameLoop::RunFrames(1);
        return provider;
    }
    /// The info of an ad of the ad unit.
    static sdk::MediationAdInfo Ad(const std::string& unit, sdk::MediationAdFormat format, std::string network = "DeskNet",
                                   std::string creative = "crv-1") {
        sdk::MediationAdInfo info;
        info.adUnitIdentifier = unit;
        info.format = format;
        info.networkName = std::move(network);
        info.creativeIdentifier = std::move(creative);
        info.revenue = 0.02;
        return info;
    }

    std::shared_ptr<sdk::RecordingMediationSdk> fake;
    // Counts the Init callbacks of the providers started by StartProvider, so one that calls back
    // twice shows as 2.
    int completed = 0;
};

}  // namespace mediation_test
