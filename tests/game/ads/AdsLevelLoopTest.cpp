#include <string>

#include "ads/AdsManager.h"
#include "ads/FakeAdView.h"
#include "ads/FakeAdsProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIQuery.h"
#include "game/GamePlayController.h"
#include "game/MainController.h"
#include "game/RegisterGameComponents.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/StartupScene.h"
#include "game/startup/StartupFixture.h"
#include "game/state/BuildSettings.h"
#include "ui/NextLevelScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/RegisterUIScreenComponents.h"

namespace {

using brenlow::ads::AdsManager;
using brenlow::ads::FakeAdView;
using brenlow::game::GlobalGameData;
using brenlow::game::MainController;

// The whole game from its start-up scene on the shipped package, with the fake provider: interstitials
// from level 4, a minimum of 60 s between them, banners from level 2.
class AdsLevelLoopTest : public startup_test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
        engine::Application::SetPersistentDataPath((mRoot / "persistent").string());
        engine::EngineModules::RegisterAll();
        brenlow::ui::RegisterUIScreenComponents();
        brenlow::game::RegisterGameComponents();
        ASSERT_TRUE(brenlow::game::BuildSettings::Load());
        brenlow::game::BuildSettings settings = brenlow::game::BuildSettings::Current();
        settings.adsProvider = "Fake";
        brenlow::game::BuildSettings::Set(settings);
        AdsManager::ResetCachedCount();
        engine::SceneManager::RegisterScene("startup", &brenlow::game::StartupScene::Build);
        engine::SceneManager::RegisterScene("main", &brenlow::game::MainScene::Build);
    }
    void TearDown() override {
        AdsManager::ResetCachedCount();
        StartupFixture::TearDown();
        ASSERT_TRUE(brenlow::game::BuildSettings::Load());
        engine::Application::SetPersistentDataPath("");
    }
    template <class Pred>
    static bool RunUntil(Pred pred, int frames = 1200) {
        for (int i = 0; i < frames && !pred(); ++i) engine::FrameLoop::RunFrames(1);
        return pred();
    }
    void Start() {
        engine::SceneManager::LoadSceneAsync("startup");
        ASSERT_TRUE(RunUntil([this] { return (main = engine::FindObjectOfType<MainController>()) && main->InLevel(); }));
    }
    // Solves the level, closes the rate popup if it comes, and presses the next-level button.
    void SolveAndPressNext() {
        ASSERT_TRUE(main->GamePlayController()->Finish(brenlow::game::GamePlayController::FinishResults::Success));
        brenlow::ui::NextLevelScreen* next = nullptr;
        bool rateClosed = false;
        ASSERT_TRUE(RunUntil([&next, &rateClosed] {
            auto* rate = engine::FindObjectOfType<brenlow::ui::RateGameScreen>();
            if (!rateClosed && rate && rate->closeBtn.Get() && engine::UIQuery::IsReachable(rate->closeBtn.Get()->GetGameObject())) {
                rateClosed = true;  // one tap: a tap during the hide would start it again
                rate->closeBtn.Get()->onClick.Invoke();
            }
            next = engine::FindObjectOfType<brenlow::ui::NextLevelScreen>();
            return next && next->btn.Get() && next->btn.Get()->IsInteractable() &&
                   engine::UIQuery::IsVisible(next->btn.Get()->GetGameObject());
        }));
        next->btn.Get()->onClick.Invoke();
    }
    static FakeAdView* ShownAd() {
        FakeAdView* view = engine::FindObjectOfType<FakeAdView>();
        return view && view->Showing() ? view : nullptr;
    }
    int Sent(const std::string& event, const std::string& part = "") const {
        int n = 0;
        for (const std::string& line : Lines("[GameEventsAnalyticsManager::SendEvent] {\"EventName\":\"" + event + "\""))
            n += line.find(part) != std::string::npos;
        return n;
    }

    MainController* main = nullptr;
};

// Levels 1-3 end without an interstitial (game_design); from level 2 every level start shows the banner;
// after level 4 the interstitial runs behind the next-level button and the level waits for it; level 5
// solved within 60 s is refused by the interval; a focus loss while the ad is up sends no session event.
TEST_F(AdsLevelLoopTest, InterstitialBetweenLevelsAndTheBannerAtEveryLevelStart) {
    Start();
    ASSERT_EQ(GlobalGameData::Level(), 1);
    EXPECT_EQ(CountLines("[AdsManager] Show Banner"), 0);
    for (int level = 1; level <= 3; ++level) {
        engine::Clock::Advance(12 * engine::TimeSpan::TicksPerSecond);  // past the report throttle of a placement
        SolveAndPressNext();
        ASSERT_TRUE(RunUntil([&] { return main->InLevel() && GlobalGameData::Level() == level + 1; }))  << level;
        EXPECT_EQ(ShownAd(), nullptr);
        EXPECT_EQ(Sent("video_ads_available", "\"result\":\"game_design\""), level);
        EXPECT_EQ(CountLines("[AdsManager] Show Banner"), level);
    }
    EXPECT_EQ(Sent("video_ads_started"), 0);

    SolveAndPressNext();
    ASSERT_TRUE(RunUntil([] { return ShownAd() != nullptr; }));
    FakeAdView* ad = ShownAd();
    EXPECT_TRUE(AdsManager::NowShow());
    EXPECT_EQ(Sent("video_ads_available", "\"result\":\"success\""), 1);
    EXPECT_EQ(Sent("video_ads_started", "\"placement\":\"game_next_level\""), 1);
    engine::FrameLoop::RunSeconds(3);  // the level waits for the ad
    EXPECT_FALSE(main->InLevel());
    EXPECT_EQ(GlobalGameData::Level(), 4);
    const int sessions = Sent("session");
    engine::World::SendApplicationFocus(false);
    engine::World::SendApplicationFocus(true);
    EXPECT_EQ(Sent("session"), sessions);
    ASSERT_TRUE(engine::UIQuery::IsReachable(ad->completeBtn.Get()->GetGameObject()));
    ad->completeBtn.Get()->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return main->InLevel() && GlobalGameData::Level() == 5; }));
    EXPECT_EQ(Sent("video_ads_watch", "\"level_number\":4"), 1);
    EXPECT_EQ(Sent("video_ads_watch", "\"result\":\"watched\""), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("quarrow_ads_views_count", 0), 1);
    EXPECT_EQ(CountLines("[AdsManager] Show Banner"), 4);

    engine::Clock::Advance(12 * engine::TimeSpan::TicksPerSecond);  // past the report throttle, well within 60 s
    SolveAndPressNext();
    ASSERT_TRUE(RunUntil([&] { return main->InLevel() && GlobalGameData::Level() == 6; }));
    EXPECT_EQ(Sent("video_ads_available", "\"result\":\"min_interval_interstitital\""), 1);
    EXPECT_EQ(Sent("video_ads_started"), 1);
    EXPECT_EQ(Sent("session"), sessions);
}

}  // namespace
