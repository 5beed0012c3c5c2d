/*
 * Runs the fake ads provider through whole shows: the factory creates it under a node, a show puts
 * a FakeAdView under the object named FakeAdsContainer, and a button press on that view hands the
 * result to the caller's callback. The fixture gathers the Error log lines, so a test can check
 * both the answer and the report. A show needs an active container, which comes either from the
 * main canvas or from a bare object of that name. Answers go into vectors, not single variables,
 * so a callback that fires twice shows up as an extra element.
 */
#include "ads/FakeAdsProvider.h"

#include <filesystem>
#include <fstream>

#include "ads/AdsProviderFactory.h"
#include "ads/FakeAdView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIQuery.h"
#include "game/ui/ScreensTestSupport.h"
#include "ui/UIScreenBuilder.h"

namespace {

namespace fs = std::filesystem;
using brenlow::ads::AdShowResTypes;
using brenlow::ads::AdTypes;
using brenlow::ads::AdsProviderFactory;
using brenlow::ads::AdsProviderTypes;
using brenlow::ads::FakeAdsProvider;
using brenlow::ads::FakeAdView;
using brenlow::ads::PlacementId;

class FakeAdsProviderTest : public quarrow::test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        engine::Log::SetConsoleEnabled(false);
        engine::EngineModules::RegisterAll();
        FakeAdView::Register();
        // The listener captures this, so TearDown has to remove it before the fixture goes away; a
        // later log line would otherwise write into a dead vector.
        mListener = engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    }
    // The listener goes first, so errors logged by the base teardown are not collected. The
    // console comes back last, which keeps the output of that teardown quiet as well.
    void TearDown() override {
        engine::Log::RemoveListener(mListener);
        ScreensFixture::TearDown();
        engine::Log::SetConsoleEnabled(true);
    }
    // Gives null when the factory returns nothing or a provider of another type, because
    // dynamic_cast yields null in both cases. The provider does not sit on the node itself but on
    // a child object the factory adds.
    FakeAdsProvider* MakeProvider() {
        engine::GameObject* node = engine::GameObject::Create("AdsManager");
        return dynamic_cast<FakeAdsProvider*>(factory.CreateAdsProvider(AdsProviderTypes::Fake, node->GetTransform()));
    }
    // ASSERT_TRUE returns from this helper only: a missing button fails the test, but the test
    // body goes on with its next line. The click is raised straight on the event, so it also works
    // on a view that is hidden, which the second press in the placeholder test relies on.
    static void Press(engine::Ref<engine::Button> button) {
        ASSERT_TRUE(button.Get());
        button->onClick.Invoke();
    }

    AdsProviderFactory factory;
    std::vector<std::string> errors;
    std::uint64_t mListener = 0;
};

// Each provider lives on its own "AdsProvider_<type>" object under the given node; a type without an
// implementation in this build gives none and leaves its empty object.
TEST_F(FakeAdsProviderTest, TheFactoryNamesTheProviderObjectByType) {
    struct Case {
        AdsProviderTypes type;
        const char* object;
        bool provider;
    };
    const Case cases[] = {
        {AdsProviderTypes::Fake, "AdsProvider_Fake", true},
        {AdsProviderTypes::Appodeal, "AdsProvider_Appodeal", false},
        {AdsProviderTypes::Huawei, "AdsProvider_Huawei", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        engine::GameObject* node = engine::GameObject::Create("Node");
        brenlow::ads::IAdsProvider* provider = factory.CreateAdsProvider(c.type, node->GetTransform());
        EXPECT_EQ(provider != nullptr, c.provider);
        // Fatal, because GetChild(0) on the next line needs a child to be there.
        ASSERT_EQ(node->GetTransform()->ChildCount(), 1);
        engine::GameObject* child = node->GetTransform()->GetChild(0)->GetGameObject();
        EXPECT_EQ(child->Name(), c.object);
        EXPECT_EQ(child->GetComponent<FakeAdsProvider>() != nullptr, c.provider);
        // Destroyed at once, so the objects of one case do not live on into the next.
        engine::DestroyImmediate(node);
    }
}

// Always ready; a show puts the placeholder over the whole container, its complete button ends it as
// Watched and its cancel button as Canceled, each outcome once; the next show uses the same view.
TEST_F(FakeAdsProviderTest, ThePlaceholderCoversTheContainerAndItsButtonsEndTheShow) {
    brenlow::ui::UIScreenBuilder::BuildMainCanvas();
    FakeAdsProvider* provider = MakeProvider();
    ASSERT_NE(provider, nullptr);
    bool inited = false;
    provider->Init([&inited] { inited = true; });
    EXPECT_TRUE(inited);
    // Covers the placements numbered from 0 to bonus_level_unlock. One added after that value goes
    // unchecked until this bound moves.
    for (int p = 0; p <= static_cast<int>(PlacementId::bonus_level_unlock); ++p)
        for (AdTypes t : {AdTypes::Rewarded, AdTypes::Interstitial, AdTypes::Banner})
            EXPECT_TRUE(provider->AdIsReady(static_cast<PlacementId>(p), t));
    EXPECT_EQ(provider->GetNetworkName(AdTypes::Rewarded), "");
    EXPECT_EQ(provider->GetCreativeID(AdTypes::Interstitial), "");

    std::vector<AdShowResTypes> answers;
    auto record = [&answers](AdShowResTypes r) { answers.push_back(r); };
    provider->ShowAd(PlacementId::game_next_level, AdTypes::Interstitial, record);
    FakeAdView* view = provider->View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetGameObject()->ActiveInHierarchy());
    engine::GameObject* container = engine::GameObject::Find("FakeAdsContainer");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(view->GetTransform()->Parent(), container->GetTransform());
    auto* rt = dynamic_cast<engine::RectTransform*>(view->GetTransform());
    ASSERT_NE(rt, nullptr);
    // Anchors at (0,0) and (1,1) with zero offsets make the rectangle equal to its parent's at any
    // size: in a container of 1080 by 1920 the view is 1080 by 1920 too.
    EXPECT_EQ(rt->OffsetMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rt->OffsetMax(), engine::Vector2(0, 0));
    EXPECT_EQ(rt->AnchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rt->AnchorMax(), engine::Vector2(1, 1));
    Frame();
    // Both buttons are on screen and a press at their centre reaches them, over everything else.
    for (const char* name : {"FakeAdCompleteButton", "FakeAdCancelButton"}) {
        engine::GameObject* button = engine::UIQuery::FindVisible(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(engine::UIQuery::IsReachable(button)) << name;
    }
    // Being shown is not an outcome; the callback stays silent until a button is pressed.
    EXPECT_TRUE(answers.empty());

    Press(view->completeBtn);
    EXPECT_EQ(answers, std::vector<AdShowResTypes>{AdShowResTypes::Watched});
    // The view is switched off, not destroyed, so the pointer stays valid for the second press and
    // for the next show.
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
    Press(view->completeBtn);  // a second press finds no show
    EXPECT_EQ(answers.size(), 1u);

    provider->ShowAd(PlacementId::Hint, AdTypes::Rewarded, record);
    EXPECT_EQ(provider->View(), view);
    EXPECT_EQ(container->GetTransform()->ChildCount(), 1);
    Press(view->cancelBtn);
    EXPECT_EQ(answers, (std::vector<AdShowResTypes>{AdShowResTypes::Watched, AdShowResTypes::Canceled}));
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Nothing to show on: no container, or a view gone during the show. The caller hears once either way.
TEST_F(FakeAdsProviderTest, AMissingContainerOrAViewGoneMidShowStillAnswers) {
    FakeAdsProvider* provider = MakeProvider();
    std::vector<AdShowResTypes> answers;
    auto record = [&answers](AdShowResTypes r) { answers.push_back(r); };
    // No canvas has been built yet, so there is no container. The answer arrives before ShowAd
    // returns; no frame has to run.
    provider->ShowAd(PlacementId::Hint, AdTypes::Rewarded, record);
    EXPECT_EQ(answers, std::vector<AdShowResTypes>{AdShowResTypes::NotReady});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no active FakeAdsContainer"), std::string::npos);

    brenlow::ui::UIScreenBuilder::BuildMainCanvas();
    provider->ShowAd(PlacementId::Hint, AdTypes::Rewarded, record);
    ASSERT_NE(provider->View(), nullptr);
    std::vector<AdShowResTypes> second;
    // The refused call gets its own vector, so its NotReady cannot be mistaken for an answer to
    // the show still open. That first show keeps its callback, as the Canceled below proves.
    provider->ShowAd(PlacementId::Hint, AdTypes::Rewarded, [&second](AdShowResTypes r) { second.push_back(r); });
    EXPECT_EQ(second, std::vector<AdShowResTypes>{AdShowResTypes::NotReady});  // one ad at a time
    // Losing the view ends the open show before DestroyImmediate returns, and the provider is then
    // free to start another.
    engine::DestroyImmediate(provider->View()->GetGameObject());
    EXPECT_EQ(answers, (std::vector<AdShowResTypes>{AdShowResTypes::NotReady, AdShowResTypes::Canceled}));
    provider->ShowAd(PlacementId::Hint, AdTypes::Rewarded, record);  // a new view
    ASSERT_NE(provider->View(), nullptr);
    EXPECT_TRUE(provider->View()->Showing());
    Press(provider->View()->cancelBtn);
    EXPECT_EQ(answers.back(), AdShowResTypes::Canceled);
}

// A view resource that cannot be read gives NotReady with one error line, and is read again next time.
TEST_F(FakeAdsProviderTest, AnUnreadableViewResourceIsNotKeptAsAFailure) {
    // The process id keeps test processes running side by side out of each other's folders, and
    // remove_all clears anything left under the same name.
    const fs::path root = fs::temp_directory_path() / ("quarrow_fakead_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "assets/ads");
    engine::Application::SetDataPath(root.string());
    // The container is looked up by name, so a bare object with a RectTransform is enough here and
    // no main canvas is built.
    engine::GameObject* canvas = engine::GameObject::CreateWith<engine::RectTransform>("FakeAdsContainer");
    (void)canvas;
    FakeAdsProvider* provider = MakeProvider();
    std::vector<AdShowResTypes> answers;
    auto record = [&answers](AdShowResTypes r) { answers.push_back(r); };

    // The text breaks off inside the components array, so the file exists but does not parse. The
    // stream is a temporary that closes at the end of the statement, which puts the text on disk
    // before ShowAd reads it.
    std::ofstream(root / "assets/ads/FakeAd.json") << R"({"prefab": 1, "root": {"name": "FakeAdView", "components": [)";
    provider->ShowAd(PlacementId::Hint, AdTypes::Rewarded, record);
    EXPECT_EQ(answers, std::vector<AdShowResTypes>{AdShowResTypes::NotReady});
    EXPECT_FALSE(errors.empty());

    // The broken FakeAd.json is already in the target folder, and without overwrite_existing the
    // copy would throw on it.
    fs::copy(fs::path(QUARROW_SOURCE_DIR) / "assets/ads", root / "assets/ads",
             fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    provider->ShowAd(PlacementId::Hint, AdTypes::Rewarded, record);
    ASSERT_NE(provider->View(), nullptr);
    Press(provider->View()->completeBtn);
    EXPECT_EQ(answers, (std::vector<AdShowResTypes>{AdShowResTypes::NotReady, AdShowResTypes::Watched}));
    // The data path is shared by the whole process, so it goes back to the source tree before the
    // temporary folder is removed.
    engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
    fs::remove_all(root);
}

}  // namespace
