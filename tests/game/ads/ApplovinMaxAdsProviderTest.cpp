/*
 * Follows the provider from Init to its destruction with a recording SDK in place of the real one.
 * Init configures and starts the SDK, then the provider waits for its report; the report settles
 * the consent state, and only then are the ad objects created and the completion callback called.
 * If no report comes, the wait runs out and the ads start without consent being passed on. Tests
 * that build their own provider must install the fake with SetSdk before they call Init, and rows
 * that do so get a new fake each, so call counts start from zero.
 */
#include "ads/ApplovinMaxAdsProvider.h"

#include <optional>
#include <string>
#include <vector>

#include "MediationFixture.h"
#include "ads/ApplovinMaxAdsFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using brenlow::GDPRManager;
using brenlow::ads::AdShowResTypes;
using brenlow::ads::AdTypes;
using brenlow::ads::ApplovinMaxAdsProvider;
using brenlow::ads::PlacementId;
using sdk::MediationAdFormat;
using State = sdk::MediationConfiguration::ConsentDialogState;
using namespace mediation_test;

class ApplovinMaxAdsProviderTest : public MediationFixture {
protected:
    // Tells only whether the key exists, not what value it holds.
    static bool Stored(std::string_view key) { return engine::PlayerPrefs::HasKey(std::string(key)); }
    // Names come in child order, which lets a test check the order the ad objects were created in.
    static std::vector<std::string> Children(const ApplovinMaxAdsProvider* provider) {
        std::vector<std::string> names;
        const engine::Transform* t = provider->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i) names.push_back(t->GetChild(i)->GetGameObject()->Name());
        return names;
    }
};

TEST_F(ApplovinMaxAdsProviderTest, StartsTheSdkAndSettlesConsentFromWhatItReports) {
    struct Case {
        State state;
        bool needShow, accepted, consentPassed;
        const char* log;
    };
    // Applies and Unknown are treated alike: the dialog is needed and no consent goes to the SDK.
    // DoesNotApply counts as accepted and is the only state that passes consent on.
    const Case cases[] = {
        {State::Applies, true, false, false, "[APPLOVIN inited] Show user consent dialog"},
        {State::DoesNotApply, false, true, true, "[APPLOVIN inited] No need to show consent dialog, proceed with initialization"},
        {State::Unknown, true, false, false, "[APPLOVIN inited] Consent dialog state is unknown."},
    };
    for (const Case& c : cases) {
        // Stored keys and GDPRManager's static state outlive a provider. Without this reset, the
        // need-to-show key stored by the first row would still be there in the second, which
        // expects none.
        engine::PlayerPrefs::DeleteAll();
        GDPRManager::Reset();
        fake = std::make_shared<sdk::RecordingMediationSdk>();
        ApplovinMaxAdsProvider::SetSdk(fake);
        completed = 0;
        // Log lines add up over the test, so the row compares with the count from before its
        // start.
        const int logged = CountLines(c.log);
        int consentEvents = 0;
        auto connection = ApplovinMaxAdsProvider::OnConsentInitedEvent.Connect(&consentEvents, [&] { ++consentEvents; });
        engine::GameObject* go = engine::GameObject::Create("AdsProvider_ApplovinMax");
        auto* provider = go->AddComponent<ApplovinMaxAdsProvider>();
        provider->Init([this] { ++completed; });
        // The whole list is compared: the key must be set before initialise, and nothing else may
        // be called until the SDK reports.
        EXPECT_EQ(fake->Names(), (std::vector<std::string>{"set_verbose_logging", "set_sdk_key", "initialise"}));
        EXPECT_EQ(fake->Calls()[1].text, kKey);
        EXPECT_FALSE(fake->Calls()[0].flag);
        Run(1);
        EXPECT_FALSE(provider->Inited()) << "no ad object before the consent state is settled";
        EXPECT_EQ(fake->Count("load"), 0);

        // Consent is settled inside this call, so the checks that follow need no frame. The ad
        // objects come only with the next frame, which is why one is run before Inited is
        // expected.
        fake->FireInitialized({c.state, "DE"});
        EXPECT_TRUE(provider->ConsentInited());
        EXPECT_TRUE(GDPRManager::Inited);
        EXPECT_EQ(consentEvents, 1);
        EXPECT_EQ(Stored(GDPRManager::SAVEDATA_NEED_SHOW_GDPR), c.needShow);
        EXPECT_EQ(Stored(GDPRManager::SAVEDATA_GDPR_ACCEPTED), c.accepted);
        EXPECT_EQ(fake->Count("set_consent"), c.consentPassed ? 1 : 0);
        EXPECT_EQ(CountLines(c.log) - logged, 1) << c.log;
        engine::FrameLoop::RunFrames(1);
        ASSERT_TRUE(provider->Inited());
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(Children(provider), (std::vector<std::string>{"ApplovingMaxAd_Interstitial", "ApplovingMaxAd_Rewarded",
                                                                 "ApplovingMaxAd_Banner"}));
        // Not age-restricted, no opt-out, then the ad objects in order, each starting to load.
        std::vector<std::string> after;
        // Collects calls from the first privacy setting on, leaving out is_ready, which only asks.
        // The two privacy settings belong to no ad format; they simply appear as interstitial in
        // the record.
        bool seen = false;
        for (const auto& call : fake->Calls()) {
            if (call.name == "set_age_restricted") seen = true;
            if (seen && call.name != "is_ready") after.push_back(call.name + ":" + std::string(sdk::MediationAdFormatName(call.format)));
        }
        EXPECT_EQ(after, (std::vector<std::string>{"set_age_restricted:interstitial", "set_do_not_sell:interstitial",
                                                   "load:interstitial", "load:rewarded", "banner_create:banner",
                                                   "banner_set_extra_parameter:banner", "banner_set_background_color:banner"}));
        for (const auto& call : fake->Calls()) {
            if (call.name == "set_age_restricted" || call.name == "set_do_not_sell") {
                EXPECT_FALSE(call.flag) << call.name;
            }
        }
        // Removes this row's provider and its ad objects before the next row brings in another
        // fake.
        engine::DestroyImmediate(go);
    }
}

TEST_F(ApplovinMaxAdsProviderTest, AStartThatIsNeverReportedLetsTheAdsGoOnWithoutConsentAfterTheWait) {
    // With no value given, the SDK is left without a report after Init.
    ApplovinMaxAdsProvider* provider = StartProvider(std::nullopt);
    // Stops 0.2 s before the wait ends; the next run goes 0.2 s past it.
    Run(GDPRManager::ConsentWaitSeconds - 0.2);
    EXPECT_FALSE(provider->Inited());
    Run(0.4);
    ASSERT_TRUE(provider->Inited());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(provider->ConsentInited());
    // One load each for the interstitial and the rewarded ad; the banner is created rather than
    // loaded.
    EXPECT_EQ(fake->Count("load"), 2);
    EXPECT_EQ(fake->Count("set_consent"), 0) << "nothing may be personalised while consent is unknown";
    EXPECT_EQ(CountLines("did not report its start"), 1);

    // A report that comes late is still taken.
    fake->FireInitialized({State::Applies, "DE"});
    // The ads are already running by now, yet the late report still settles consent and stores
    // that the dialog is needed.
    EXPECT_TRUE(provider->ConsentInited());
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(std::string(GDPRManager::SAVEDATA_NEED_SHOW_GDPR)));
}

TEST_F(ApplovinMaxAdsProviderTest, AnSdkStartedBeforeTheProviderIsTakenAsReported) {
    fake->FireInitialized({State::DoesNotApply, "US"});
    // No report follows Init here, so the provider has to notice by itself that the SDK is already
    // initialised; otherwise it would sit out the consent wait.
    ApplovinMaxAdsProvider* provider = StartProvider(std::nullopt);
    EXPECT_TRUE(provider->ConsentInited());
    EXPECT_TRUE(provider->Inited());
}

TEST_F(ApplovinMaxAdsProviderTest, BeforeItsStartNothingIsReadyAndABannerRequestIsRemembered) {
    struct Case {
        const char* name;
        std::vector<std::string> before;  // ShowBanner / HideBanner / Forbid before the start
        int bannerShows;
    };
    // The last request before the start counts: show then hide leaves nothing to show. A ban given
    // before the start still holds after it, so the request made under it is not carried out.
    const Case cases[] = {
        {"asked", {"show"}, 1},
        {"asked then hidden", {"show", "hide"}, 0},
        {"asked while forbidden", {"forbid", "show"}, 0},
        {"nothing asked", {}, 0},
    };
    for (const Case& c : cases) {
        fake = std::make_shared<sdk::RecordingMediationSdk>();
        ApplovinMaxAdsProvider::SetSdk(fake);
        completed = 0;
        engine::GameObject* go = engine::GameObject::Create("AdsProvider_ApplovinMax");
        auto* provider = go->AddComponent<ApplovinMaxAdsProvider>();
        provider->Init([this] { ++completed; });
        EXPECT_FALSE(provider->AdIsReady(PlacementId::game_next_level, AdTypes::Interstitial));
        EXPECT_EQ(provider->GetNetworkName(AdTypes::Interstitial), "");
        std::vector<AdShowResTypes> results;
        // Unlike a banner request, a full-screen show is not kept for later: it is refused inside
        // the call, and no SDK show follows once the provider has started.
        provider->ShowAd(PlacementId::Hint, AdTypes::Rewarded, [&](AdShowResTypes r) { results.push_back(r); });
        EXPECT_EQ(results, std::vector<AdShowResTypes>{AdShowResTypes::NotReady}) << "answered at once";
        for (const std::string& step : c.before) {
            if (step == "show") provider->ShowBanner();
            if (step == "hide") provider->HideBanner();
            if (step == "forbid") provider->ActivateBanner(false);
        }
        EXPECT_EQ(fake->Count("banner_show"), 0);
        fake->FireInitialized({State::DoesNotApply, "US"});
        // A few frames let the ad objects be created and the remembered banner request be carried
        // out.
        Run(0.1);
        EXPECT_EQ(fake->Count("banner_show"), c.bannerShows) << c.name;
        EXPECT_EQ(fake->Count("show"), 0);
        engine::DestroyImmediate(go);
    }
}

TEST_F(ApplovinMaxAdsProviderTest, ReadinessNetworkAndCreativeComeFromTheLoadedAdOfEachType) {
    ApplovinMaxAdsProvider* provider = StartProvider();
    // The loaded event brings the network and creative names, but they are given out only while
    // the SDK also calls the unit ready; until then the network name is empty.
    fake->FireLoaded(MediationAdFormat::Interstitial, Ad(kInter, MediationAdFormat::Interstitial, "Harbor", "crv-7"));
    EXPECT_FALSE(provider->AdIsReady(PlacementId::game_next_level, AdTypes::Interstitial)) << "the SDK says whether it can show";
    EXPECT_EQ(provider->GetNetworkName(AdTypes::Interstitial), "");
    fake->SetReady(kInter, true);
    EXPECT_TRUE(provider->AdIsReady(PlacementId::game_next_level, AdTypes::Interstitial));
    EXPECT_EQ(provider->GetNetworkName(AdTypes::Interstitial), "Harbor");
    EXPECT_EQ(provider->GetCreativeID(AdTypes::Interstitial), "crv-7");
    // Readiness is kept per unit, so a ready interstitial says nothing about the rewarded ad.
    EXPECT_FALSE(provider->AdIsReady(PlacementId::Hint, AdTypes::Rewarded));
    EXPECT_EQ(provider->GetNetworkName(AdTypes::Rewarded), "");
    EXPECT_TRUE(provider->AdIsReady(PlacementId::banner, AdTypes::Banner)) << "a banner can always be asked for";
    EXPECT_EQ(provider->GetNetworkName(AdTypes::Banner), "");

    provider->ShowDebug();
    EXPECT_EQ(fake->Count("show_debugger"), 1);
    std::vector<AdShowResTypes> results;
    provider->ShowAd(PlacementId::banner, AdTypes::Banner, [&](AdShowResTypes r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<AdShowResTypes>{AdShowResTypes::NotReady}) << "banners are not shown through ShowAd";
}

TEST_F(ApplovinMaxAdsProviderTest, EverySubscriptionEndsWithItsObject) {
    ApplovinMaxAdsProvider* provider = StartProvider();
    ASSERT_TRUE(provider->Inited());
    EXPECT_GT(fake->Subscribers(MediationAdFormat::Interstitial), 0u);
    EXPECT_GT(fake->Subscribers(MediationAdFormat::Rewarded), 0u);
    EXPECT_GT(fake->Subscribers(MediationAdFormat::Banner), 0u);
    // The ad objects are children of the provider's object and go with it, so this one call must
    // end their subscriptions as well as the provider's own.
    engine::DestroyImmediate(provider->GetGameObject());
    EXPECT_EQ(fake->Subscribers(MediationAdFormat::Interstitial), 0u);
    EXPECT_EQ(fake->Subscribers(MediationAdFormat::Rewarded), 0u);
    EXPECT_EQ(fake->Subscribers(MediationAdFormat::Banner), 0u);
    EXPECT_TRUE(fake->OnSdkInitializedEvent().Empty());
    // Callbacks after the objects are gone reach nobody and break nothing.
    fake->FireHidden(MediationAdFormat::Interstitial, Ad(kInter, MediationAdFormat::Interstitial));
    fake->FireLoadFailed(MediationAdFormat::Rewarded, kReward, {sdk::MediationError::Code::NoFill, "none"});
    // Five seconds go well past the 2 s delay of a first retry, so a rewarded object that had
    // survived would have made a third load.
    Run(5);
    EXPECT_EQ(fake->Count("load"), 2);
}

TEST_F(ApplovinMaxAdsProviderTest, TheFactoryNamesEachAdObjectAfterItsFormat) {
    brenlow::ads::ApplovinMaxAdsFactory factory;
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    for (auto type : {brenlow::ads::ApplovingMaxAdsTypes::Interstitial, brenlow::ads::ApplovingMaxAdsTypes::Rewarded,
                      brenlow::ads::ApplovingMaxAdsTypes::Banner}) {
        brenlow::ads::IApplovinMaxAd* ad = factory.CreateAdInstance(type, parent->GetTransform());
        ASSERT_NE(ad, nullptr);
        // The factory returns an interface, so the cast is needed to reach the component's object
        // and transform.
        auto* component = dynamic_cast<engine::Component*>(ad);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->GetGameObject()->Name(), "ApplovingMaxAd_" + std::string(brenlow::ads::ApplovingMaxAdsTypesName(type)));
        EXPECT_EQ(component->GetTransform()->Parent(), parent->GetTransform());
    }
    // The value 7 is no named format: the factory answers null, but by then it has already created
    // the object.
    EXPECT_EQ(factory.CreateAdInstance(static_cast<brenlow::ads::ApplovingMaxAdsTypes>(7), parent->GetTransform()), nullptr);
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 4) << "an unknown format leaves its empty object";
}

}  // namespace
