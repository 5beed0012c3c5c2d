/*
 * Plays levels through the play controller on a canvas wired by hand, with real scene bundles,
 * recorded sound, recorded analytics and simulated pointer input. A level runs through unloading,
 * preparing and starting, in that order, after which a stroke, an exit or the popup's button leads
 * to a result that the fixture keeps. Most timing checks count from the start: the level is under
 * way at 0.8 s, or after a further 0.5 s when the hint prompt fades in first. The solving strokes
 * follow the scene's own hint points, turned into screen positions. A level has to be finished
 * before the next one is started, which is why the loops over several levels end each pass with a
 * finish.
 */
#include "game/GamePlayController.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/bundles/PrefabAsset.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameItem.h"
#include "game/GameSceneManager.h"
#include "game/ItemTypes.h"
#include "game/HintPointsAnimator.h"
#include "game/IGameSceneManager.h"
#include "game/LevelComponents.h"
#include "game/FeedbackMark.h"
#include "game/StrokeResultFeedback.h"
#include "game/SceneShifter.h"
#include "game/AnimatedSliderIQ.h"
#include "game/GameMetersPanel.h"
#include "game/TutorInfoText.h"
#include "game/TutorialGameUI.h"
#include "game/gameplay/TutorialGameLevel.h"
#include "engine/render/SpriteRenderer.h"
#include "game/analytics/AnalyticsTestSupport.h"
#include "game/startup/StartupFixture.h"
#include "sdk/vibration/RecordingVibration.h"
#include "sdk/vibration/Vibration.h"
#include "game/ads/AdsTestSupport.h"
#include "ads/TryWatchRewardAd.h"
#include "ui/CirclePreloader.h"
#include "services/SourceLoader.h"
#include "ui/BoosterHintBtn.h"
#include "ui/FinalCheckMark.h"
#include "ui/GameAudio.h"
#include "ui/HintPanel.h"
#include "ui/InfoPopupScreen.h"
#include "ui/PointerDownElement.h"
#include "ui/UIManager.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::game::GamePlayController;
using brenlow::game::GameStates;
using brenlow::game::GlobalGameData;
using brenlow::game::IGameSceneManager;
using Results = GamePlayController::FinishResults;

// Opens the shipped bundle of an entry's scene, or hands null when told to fail.
class ShippedSceneLoader : public brenlow::services::IDLCLoader {
public:
    bool fail = false;
    // Counts the asked-for loads, failed ones included.
    int calls = 0;
    std::string sceneOverride;  // opens this shipped scene whatever the entry names
    // A failure is answered with null before this returns, while a shipped bundle may be answered
    // later, so callers have to cope with both.
    void LoadScene(const brenlow::game::LevelDiff& entry, SceneCallback complete) override {
        ++calls;
        if (fail) {
            complete(nullptr);
            return;
        }
        const std::string name = sceneOverride.empty() ? entry.GetSceneName() : sceneOverride;
        std::string lower = name;
        // The bundle's path is in lower case, but the scene inside is asked for by its name as
        // given. The conversion takes an unsigned char because tolower is undefined for negative
        // values.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        brenlow::services::SourceLoader loader;
        loader.LoadAssetBundleFromLocalStreamingAssets("scenes/" + lower, name, false, std::move(complete));
    }
    // Completes at once, so preparing a level does not wait for anything here.
    void CheckNeedLoadSceneLogic(int, std::function<void()> complete) override { complete(); }
};

// The shipped package and catalogue, the main canvas, a game camera, the drawing area, a recording
// analytics sink and a play controller wired as the main scene wires it.
class GamePlayControllerTest : public startup_test::StartupFixture {
protected:
    // The steps depend on each other: the components of a level must be registered before a scene
    // is loaded, the game state must be read before the canvas shows it, and the controller's
    // fields must be filled before its parent is switched on.
    void SetUp() override {
        StartupFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        engine::Input::Reset();
        engine::EventSystem::Current().Reset();
        engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
        engine::Application::SetPersistentDataPath((mRoot / "persistent").string());
        engine::EngineModules::RegisterAll();
        brenlow::game::RegisterLevelComponents();
        InitState();

        auto* managerGo = engine::GameObject::Create("GameEventsAnalyticsManager");
        analytics = managerGo->AddComponent<brenlow::analytics::gameevents::GameEventsAnalyticsManager>();
        analytics->SetupDI({&sink});
        auto started = analytics->InitService(engine::CancellationToken::None);
        // Gives the analytics service the frames it needs to start before a level sends events to
        // it.
        engine::FrameLoop::RunFrames(2);

        canvas = brenlow::ui::UIScreenBuilder::BuildMainCanvas();
        engine::GameObject* camGo = engine::GameObject::Create("GameCamera");
        camGo->GetTransform()->SetPosition({0, 0, -10});
        cam = camGo->AddComponent<engine::Camera>();
        engine::GameObject* areaGo = engine::GameObject::CreateWith<engine::RectTransform>("DrawArea", canvas.pictureArea);
        // Puts the drawing area behind its siblings, so buttons and panels over the picture get
        // their taps first.
        areaGo->GetTransform()->SetSiblingIndex(0);
        auto* rt = static_cast<engine::RectTransform*>(areaGo->GetTransform());
        // The anchors span the parent from corner to corner and the size difference is zero, so
        // the area is as large as the picture area whatever the screen's size.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        // Fully transparent, so the area shows nothing but still has a graphic that pointer events
        // can hit.
        areaGo->AddComponent<engine::Image>()->color = {1, 1, 1, 0};
        area = areaGo->AddComponent<brenlow::ui::PointerDownElement>();

        engine::GameObject* root = engine::GameObject::Create("Root");
        // Kept inactive while the objects below are created, so their components do not start with
        // half of their fields unset.
        root->SetActive(false);
        auto* shifter = engine::GameObject::Create("SceneShifter", root->GetTransform())->AddComponent<brenlow::game::SceneShifter>();
        shifter->topPanelRT = canvas.topPanel;
        shifter->bottomPanelRT = canvas.bottomPanel;
        engine::GameObject* hintsGo = engine::GameObject::Create("HintPointsAnimator", root->GetTransform());
        hints = hintsGo->AddComponent<brenlow::game::HintPointsAnimator>();
        engine::GameObject* marker = engine::GameObject::Create("Marker", hintsGo->GetTransform());
        // The template itself stays hidden; the markers that appear for a hint are separate
        // objects.
        marker->SetActive(false);
        hints->m_PointTemplateGO = marker;
        play = engine::GameObject::Create("GamePlayController", root->GetTransform())->AddComponent<GamePlayController>();
        play->hogCamera = cam;
        play->hintBtn = canvas.hintButton;
        play->sceneShifter = shifter;
        play->m_HintPointsAnimator = hints;
        play->m_InputHandler = area;
        play->SetupDI(&loader);
        brenlow::ui::GameAudio::Build(root->GetTransform());
        cam->GetGameObject()->SetTag(brenlow::game::gameplay::TutorialGameLevel::GameCameraTag);
        tutor = play->GetGameObject()->AddComponent<brenlow::game::gameplay::TutorialGameLevel>();
        tutor->tutorUI = canvas.Get<brenlow::game::TutorialGameUI>();
        play->tutorLevel = tutor;
        // Set before the root is switched on, so sounds made from the very start of the scene are
        // recorded too.
        engine::AudioDevice::SetCurrent(&audio);
        root->SetActive(true);
    }
    void TearDown() override {
        // The device is a member of this fixture, so the engine must let go of it before the
        // fixture is destroyed.
        engine::AudioDevice::SetCurrent(nullptr);
        engine::EventSystem::Current().Reset();
        engine::Input::Reset();
        StartupFixture::TearDown();
        engine::Application::SetPersistentDataPath("");
    }

    // Unload, Init and StartGame as one pass of the level loop does, for `level`.
    void StartLevel(int level) {
        // Both waits are bounded, at 10 and at 120 frames, so a callback that does not come fails
        // the check instead of hanging the test. The helper returns as soon as the level is
        // started; running the time until it is under way is left to the test.
        GlobalGameData::SetLevel(level);
        bool unloaded = false, prepared = false;
        play->UnloadUnUsed([&] { unloaded = true; });
        for (int i = 0; i < 10 && !unloaded; ++i) engine::FrameLoop::RunFrames(1);
        ASSERT_TRUE(unloaded);
        play->Init([&] { prepared = true; });
        for (int i = 0; i < 120 && !prepared; ++i) engine::FrameLoop::RunFrames(1);
        ASSERT_TRUE(prepared);
        // The outcome of the level before is dropped, or a wait for a result would end at once
        // with the old one.
        result.reset();
        preEnd = 0;
        play->StartGame([this](Results r) { result = r; }, [this] { ++preEnd; });
    }
    // Ends with the first result or when the time is up, 300 frames for the 5 s given by default.
    // It checks nothing itself, so the tests look at the result afterwards.
    void RunUntilResult(double seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !result; ++i) engine::FrameLoop::RunFrames(1);
    }
    engine::GameObject* HintPanel() const { return canvas.hintPanel->GetGameObject(); }
    // The pointers lead into the sink's own list and are good until that list is changed or
    // cleared.
    std::vector<const quarrow::test::RecordingSink::Received*> Events(const std::string& name) const {
        std::vector<const quarrow::test::RecordingSink::Received*> out;
        for (const auto& e : sink.events)
            if (brenlow::analytics::gameevents::GameEventsNamesName(e.name) == name) out.push_back(&e);
        return out;
    }
    // Input works on flat screen positions, so the depth is dropped.
    engine::Vector2 ToScreen(const engine::Vector3& world) const {
        const engine::Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The current scene's hint route on screen, a sample every few world units; pressed at the first,
    // lifted at the last.
    std::vector<engine::Vector2> HintRouteSamples() const {
        std::vector<engine::Vector2> out;
        IGameSceneManager* scene = play->GameManager();
        // Without a scene or without hint points the list is empty, and the callers that draw stop
        // on that.
        if (!scene || scene->HintPointsList().empty()) return out;
        const std::vector<engine::Vector3> route = scene->HintPointsList();
        out.push_back(ToScreen(route[0]));
        for (std::size_t i = 1; i < route.size(); ++i) {
            const engine::Vector3 a = route[i - 1], b = route[i];
            // The step count is the distance divided by 4, cut to a whole number and at least 1. A
            // stretch of 10 units gives 2 steps of 5, and one of 3 units gives a single step. The
            // last step lands on the end point itself, so the stroke passes through each hint
            // point.
            const int n = std::max(1, static_cast<int>(glm::distance(a, b) / 4));
            for (int k = 1; k <= n; ++k) out.push_back(ToScreen(a + (b - a) * (static_cast<float>(k) / n)));
        }
        return out;
    }
    // Draws the current scene's hint route, one sample a frame.
    void StrokeAlongHintRoute() {
        const std::vector<engine::Vector2> samples = HintRouteSamples();
        ASSERT_FALSE(samples.empty());
        // The pointer stays pressed from sample to sample, which makes the whole route one stroke;
        // the release comes once, at the last sample.
        for (const engine::Vector2& p : samples) {
            engine::Input::QueuePointer(p, true);
            engine::FrameLoop::RunFrames(1);
        }
        engine::Input::QueuePointer(samples.back(), false);
        engine::FrameLoop::RunFrames(1);
    }
    // Draws the whole hint route within one frame: the drawing area reports every queued sample.
    void StrokeAlongHintRouteInOneFrame() {
        const std::vector<engine::Vector2> samples = HintRouteSamples();
        ASSERT_FALSE(samples.empty());
        // Queues the samples without running a frame between them, so drawing adds no more than
        // one frame to the time played.
        for (const engine::Vector2& p : samples) engine::Input::QueuePointer(p, true);
        engine::Input::QueuePointer(samples.back(), false);
        engine::FrameLoop::RunFrames(1);
    }

    quarrow::test::RecordingSink sink;
    engine::RecordingAudioDevice audio;
    brenlow::analytics::gameevents::GameEventsAnalyticsManager* analytics = nullptr;
    brenlow::ui::UIScreenBuilder::MainCanvasParts canvas;
    engine::Camera* cam = nullptr;
    brenlow::ui::PointerDownElement* area = nullptr;
    brenlow::game::HintPointsAnimator* hints = nullptr;
    GamePlayController* play = nullptr;
    brenlow::game::gameplay::TutorialGameLevel* tutor = nullptr;
    ShippedSceneLoader loader;
    // Empty while the level runs, which is how the tests tell an unfinished level from an exit.
    std::optional<Results> result;
    // How often the controller announced the coming end. That call comes before the result, while
    // the finish animation has yet to run.
    int preEnd = 0;
};

TEST_F(GamePlayControllerTest, InitPlacesTheShippedSceneWithInputOffUntilStart) {
    // The first half looks at one started level, the second at what is left of its scene after the
    // next level was prepared.
    StartLevel(1);
    IGameSceneManager* scene = play->GameManager();
    ASSERT_TRUE(scene);
    EXPECT_EQ(CountLines("[TRYING LOADING SCENE]scenes/lvl_001_ball"), 1);
    EXPECT_EQ(CountLines("[COMPLETE LOADING CRIMESCENE]scenes/lvl_001_ball"), 1);
    EXPECT_EQ(play->SceneObject()->GetTransform()->Parent(), play->GetTransform());
    EXPECT_TRUE(scene->CanInput());  // StartGame switched it on
    EXPECT_EQ(GlobalGameData::CurrentGameState, GameStates::InGame);
    EXPECT_EQ(GlobalGameData::PlayedLevelsCount(), 1);
    EXPECT_EQ(play->IsTutorLevel(), 1);
    // The next pass drops the scene.
    engine::GameObject* first = play->SceneObject();
    // A reference of this kind turns empty when its object is destroyed, which a plain pointer
    // would not show.
    engine::Ref<engine::GameObject> firstRef(first);
    ASSERT_TRUE(play->Finish(Results::Exit));
    StartLevel(2);
    EXPECT_FALSE(firstRef.Get());
    EXPECT_NE(play->SceneObject(), nullptr);
    EXPECT_EQ(CountLines("[COMPLETE LOADING CRIMESCENE]scenes/lvl_002_bone"), 1);
}

TEST_F(GamePlayControllerTest, HintPanelWaitsOnTutorialLevelsBelowTenOnly) {
    struct Case {
        int level;
        bool tutorial;
        bool panel;
    };
    // Levels 1 and 3 are tutorial levels and do not wait for the prompt; level 4 is the first that
    // does.
    for (const Case c : {Case{1, true, false}, Case{3, true, false}, Case{4, false, true}}) {
        StartLevel(c.level);
        EXPECT_EQ(play->IsTutorLevel() >= 0, c.tutorial) << c.level;
        // Just short of the 0.8 s, so neither the prompt nor the level may have begun.
        engine::FrameLoop::RunSeconds(0.7);
        EXPECT_FALSE(HintPanel()->ActiveSelf()) << c.level;
        EXPECT_FALSE(play->GameStarted()) << c.level;
        engine::FrameLoop::RunSeconds(0.2);
        // At 0.8 s a tutorial level is under way; any other level first fades the panel in (0.5 s).
        EXPECT_EQ(play->GameStarted(), !c.panel) << c.level;
        // Now 1.5 s in all, past the 1.3 s that the start takes with the fade included.
        engine::FrameLoop::RunSeconds(0.6);
        EXPECT_TRUE(play->GameStarted()) << c.level;
        EXPECT_EQ(HintPanel()->ActiveSelf(), c.panel) << c.level;
        ASSERT_TRUE(play->Finish(Results::Exit));
    }
}

TEST_F(GamePlayControllerTest, TutorialLevelFromTenOnShowsTheHintPanel) {
    // A catalogue whose tutorial levels are 2 and 12, played on the shipped picture of level 1.
    WriteCatalogue(20, 0);
    // Builds the catalogue by hand, because the level number is what decides here: 2 and 12 are
    // both tutorial levels but lie on different sides of ten.
    std::string text = "{\"LevelsDiff\": [\n";
    for (int lvl = 1; lvl <= 20; ++lvl)
        text += std::string(lvl > 1 ? ",\n" : "") + "{\"lvl\":" + std::to_string(lvl) + ",\"scene\":\"s" +
                std::to_string(lvl) + "\",\"tutorlevel\":" + (lvl == 2 || lvl == 12 ? "1" : "0") + "}";
    WriteResource("platforms/android/diffs/LevelSettings_1_50", text + "\n]}");
    WriteConfig(R"({"ConfigVersion": 1, "MaxLoopLevel": 20, "CohortMainParamsCount": 3})");
    // The old state is dropped and the data path pointed at the test's own folder, so that the
    // state is read again from the files written above.
    GlobalGameData::ResetState();
    engine::Application::SetDataPath(mRoot.string());
    InitState();
    // The scenes named in this catalogue do not exist as bundles, so one shipped scene stands in
    // for them.
    loader.sceneOverride = "lvl_001_ball";
    engine::Application::SetDataPath(QUARROW_SOURCE_DIR);  // the shipped bundle
    struct Case {
        int level;
        bool panel;
    };
    for (const Case c : {Case{2, false}, Case{12, true}, Case{13, true}}) {
        StartLevel(c.level);
        // The answer is the level's own number on a tutorial level and -1 otherwise, so 12 gives
        // 12 and 13 gives -1.
        EXPECT_EQ(play->IsTutorLevel(), c.level == 2 || c.level == 12 ? c.level : -1);
        engine::FrameLoop::RunSeconds(1.5);
        EXPECT_TRUE(play->GameStarted()) << c.level;
        EXPECT_EQ(HintPanel()->ActiveSelf(), c.panel) << c.level;
        ASSERT_TRUE(play->Finish(Results::Exit));
    }
}

TEST_F(GamePlayControllerTest, HintSpendsOneAndShowsThePointsButIsIgnoredOnceTheLevelEnded) {
    GlobalGameData::SetBoosterHintCount(3);
    StartLevel(4);
    engine::FrameLoop::RunSeconds(1.5);
    IGameSceneManager* scene = play->GameManager();
    ASSERT_TRUE(scene);
    const std::size_t points = scene->HintPointsList().size();
    // With a single point the first marker would already be the whole hint, and the gradual
    // appearance could not be seen.
    ASSERT_GT(points, 1u);
    engine::Button* hintButton = canvas.hintButton->btn.Get();
    hintButton->onClick.Invoke();
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 2);
    EXPECT_EQ(play->HintUsed(), 1);
    EXPECT_FALSE(HintPanel()->ActiveSelf());  // the hint state hides the prompt
    EXPECT_EQ(hints->CreatedPoints().size(), 1u);  // the first marker at once, the rest over 0.8 s
    // Longer than the 0.8 s over which the markers are spread, so the full number must be there.
    engine::FrameLoop::RunSeconds(1);
    EXPECT_EQ(hints->CreatedPoints().size(), points);

    StrokeAlongHintRoute();
    EXPECT_TRUE(play->LastItemFound());
    // The end is announced with the last sample of the stroke, before the result arrives.
    EXPECT_EQ(preEnd, 1);
    engine::FrameLoop::RunFrames(1);
    EXPECT_TRUE(hints->CreatedPoints().empty());  // cleared when the level ended
    // The hint is asked for through the button and then directly, so a locked button cannot be the
    // reason why nothing is spent.
    hintButton->onClick.Invoke();
    play->OnHintRequest();
    engine::FrameLoop::RunFrames(2);
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 2);
    EXPECT_EQ(play->HintUsed(), 1);
    EXPECT_TRUE(hints->CreatedPoints().empty());

    RunUntilResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, Results::Success);
    const auto finishes = Events("level_finish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]->parameters.GetInt("hints_find"), 1);
    EXPECT_EQ(finishes[0]->parameters.GetString("level_name"), "lvl_004_house");
}

TEST_F(GamePlayControllerTest, HintWithNoneLeftShowsNothing) {
    GlobalGameData::SetBoosterHintCount(0);
    StartLevel(4);
    engine::FrameLoop::RunSeconds(1.5);
    // Calls the controller and not the button, because at zero the button offers a video instead.
    play->OnHintRequest();
    engine::FrameLoop::RunSeconds(1);
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 0);
    EXPECT_EQ(play->HintUsed(), 0);
    EXPECT_TRUE(hints->CreatedPoints().empty());
}

// At 0 hints the button asks for a rewarded video: while it waits the button is locked and shows its
// spinner; a video watched to the end shows the markers without spending, one closed early gives
// nothing, drawing cancels a wait that has not shown a video yet, and a video that is watched after
// its level ended keeps its hint in the saved count.
TEST_F(GamePlayControllerTest, AtZeroHintsTheButtonOffersAVideoWhoseHintIsShownOrKept) {
    ads_test::TestAdsProvider* provider = nullptr;
    auto* adsGo = engine::GameObject::Create("AdsManager");
    auto* ads = adsGo->AddComponent<brenlow::ads::AdsManager>();
    ads->SetupDI(brenlow::ads::AdsProviderTypes::ApplovinMax,
                 std::make_unique<ads_test::TestProviderFactory>([&provider](ads_test::TestAdsProvider& p) { provider = &p; }));
    // The provider is created while the service starts. The pointer is filled by the factory's
    // callback during the frames that follow, so it cannot be used earlier.
    auto adsStarted = ads->InitService(engine::CancellationToken::None);
    engine::FrameLoop::RunFrames(3);
    ASSERT_NE(provider, nullptr);
    brenlow::ui::BoosterHintBtn* button = canvas.hintButton;
    engine::Button* hintButton = button->btn.Get();
    // The lock, the spinner and the hidden face of the button have to agree; a button that is
    // merely locked does not count as waiting.
    auto waiting = [&] {
        return !hintButton->IsInteractable() && button->m_CirclePreloader->GetGameObject()->ActiveSelf() &&
               !button->HideOnPreloaderPanel->ActiveSelf();
    };
    // Spelled out and not taken as the opposite of waiting, so a button stuck halfway fails both.
    auto idle = [&] {
        return hintButton->IsInteractable() && !button->m_CirclePreloader->GetGameObject()->ActiveSelf() &&
               button->HideOnPreloaderPanel->ActiveSelf();
    };

    GlobalGameData::SetBoosterHintCount(0);
    StartLevel(4);
    engine::FrameLoop::RunSeconds(1.5);
    const std::size_t points = play->GameManager()->HintPointsList().size();
    ASSERT_GT(points, 1u);
    EXPECT_TRUE(button->adsPanel->ActiveSelf());

    // Watched to the end, then closed early: only the first shows markers.
    for (const auto& [answer, shown] : {std::pair{brenlow::ads::AdShowResTypes::Watched, true},
                                        std::pair{brenlow::ads::AdShowResTypes::Canceled, false}}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // Markers from the round before would be counted as this round's, so they are removed
        // first. The uses and shows are compared with their values from before for the same
        // reason.
        hints->ClearAll();
        const int used = play->HintUsed();
        const int showsBefore = provider->shows;
        provider->ready = true;
        // Without a ready answer the video stays on screen until the test answers it, which leaves
        // room to look at the waiting button.
        provider->answerAtOnce.reset();
        hintButton->onClick.Invoke();
        engine::FrameLoop::RunFrames(2);
        EXPECT_TRUE(waiting());
        ASSERT_EQ(provider->shows, showsBefore + 1);
        EXPECT_EQ(provider->showAsks.back().first, brenlow::ads::PlacementId::Hint);
        // A second tap while the video is on screen is not taken: the button is locked.
        hintButton->onClick.Invoke();
        EXPECT_EQ(provider->shows, showsBefore + 1);
        provider->Answer(answer);
        engine::FrameLoop::RunSeconds(2.5);  // the bulb's flight, then the markers' 0.8 s
        EXPECT_TRUE(idle());
        // The hint from a watched video goes straight to the markers, so the saved count stays at
        // 0 in both rounds.
        EXPECT_EQ(GlobalGameData::BoosterHintCount(), 0);
        EXPECT_EQ(hints->CreatedPoints().size(), shown ? points : 0u);
        EXPECT_EQ(play->HintUsed(), used + (shown ? 1 : 0));
    }

    // No video ready: drawing cancels the wait before it ends, and nothing is shown.
    provider->ready = false;
    // Taken before the tap, to prove at the end that no video was shown during this wait.
    const int showsBefore = provider->shows;
    hintButton->onClick.Invoke();
    engine::FrameLoop::RunSeconds(1.2);
    EXPECT_TRUE(waiting());
    EXPECT_TRUE(brenlow::ads::TryWatchRewardAd::IsWatching());
    // A press alone is enough to cancel; the stroke does not have to be finished.
    engine::Input::QueuePointer(HintRouteSamples().front(), true);
    engine::FrameLoop::RunFrames(1);
    EXPECT_FALSE(brenlow::ads::TryWatchRewardAd::IsWatching());
    EXPECT_TRUE(idle());
    engine::Input::QueuePointer(HintRouteSamples().front(), false);
    // Long enough for a wait that was merely hidden to come back, which the unchanged number of
    // shows rules out.
    engine::FrameLoop::RunSeconds(5);
    EXPECT_EQ(provider->shows, showsBefore);

    // A video still on screen when the level is left: the wait's hint is kept for later, and saved.
    provider->ready = true;
    hintButton->onClick.Invoke();
    engine::FrameLoop::RunFrames(2);
    ASSERT_TRUE(brenlow::ads::TryWatchRewardAd::IsShowing());
    // Leaves the level with the video still open, so the answer below arrives when there is no
    // level left to show markers in.
    ASSERT_TRUE(play->Finish(Results::Exit));
    provider->Answer(brenlow::ads::AdShowResTypes::Watched);
    engine::FrameLoop::RunSeconds(1.5);
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 1);
    // The fallback of -1 tells a key that was not stored from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("brenlow_quarrow_booster_hint_new", -1), 1);
    EXPECT_TRUE(hints->CreatedPoints().empty());
}

// The level's release gives back only the lock it took: a lock held by the connectivity watch or by
// a video wait survives the start of the next level.
TEST_F(GamePlayControllerTest, ALevelStartKeepsTheLocksOthersHoldOnTheHintButton) {
    brenlow::ui::BoosterHintBtn* button = canvas.hintButton;
    // The lock is in place before the level starts, so the level adds its own on top and takes
    // that one away again: one lock remains.
    button->EnableBtn(false);  // offline
    StartLevel(4);
    EXPECT_FALSE(button->btn->IsInteractable());
    EXPECT_EQ(button->LockCounter(), 1);
    button->EnableBtn(true);   // back online
    EXPECT_TRUE(button->btn->IsInteractable());
    button->Lock();
    StartLevel(5);
    EXPECT_FALSE(button->btn->IsInteractable());
    button->Unlock();
    // If the counter could fall below zero here, the lock taken by the next line would merely
    // bring it back to zero and the button would stay usable.
    button->Unlock();          // a second release gives back nothing it holds
    button->EnableBtn(false);
    EXPECT_FALSE(button->btn->IsInteractable());
    button->EnableBtn(true);
    EXPECT_TRUE(button->btn->IsInteractable());
}

TEST_F(GamePlayControllerTest, SolvedLevelReportsWholeSecondsPlayed) {
    struct Case {
        double seconds;
        int reported;
        bool sounds;
    };
    // The time is cut and not rounded: 2.5 s is reported as 2 and half a second as 0. The last
    // case turns sounds off, so its solve must be silent.
    for (const Case c : {Case{0.5, 0, true}, Case{2.5, 2, true}, Case{3.2, 3, false}}) {
        // Events and sounds from the case before are dropped, so the counts of one below belong to
        // this level.
        sink.events.clear();
        audio.ClearEvents();
        GlobalGameData::SetSoundsEnabled(c.sounds);
        StartLevel(4);
        engine::FrameLoop::RunSeconds(c.seconds);
        // Drawn within a single frame, because one frame per sample would add to the seconds being
        // measured.
        StrokeAlongHintRouteInOneFrame();
        EXPECT_FALSE(result);  // the finish animation runs first
        RunUntilResult();
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, Results::Success);
        const auto finishes = Events("level_finish");
        ASSERT_EQ(finishes.size(), 1u) << c.seconds;
        const engine::ParamMap& p = finishes[0]->parameters;
        EXPECT_EQ(p.GetInt("time"), c.reported) << c.seconds;
        EXPECT_EQ(p.GetString("result"), "win");
        EXPECT_EQ(p.GetString("reason"), "win");
        EXPECT_EQ(p.GetInt("level_number"), 4);
        // With no wrong stroke there is no circle to name, which is reported as -1 beside a count
        // of 0.
        EXPECT_EQ(p.GetInt("top_wrong_circle_id"), -1);
        EXPECT_EQ(p.GetInt("top_wrong_count"), 0);
        EXPECT_TRUE(canvas.checkMark->GetGameObject()->ActiveSelf());
        EXPECT_EQ(audio.Count(engine::AudioEvent::Kind::Play, "win"), c.sounds ? 1 : 0) << c.seconds;  // the win sound
    }
}

// A solve vibrates for the configured length where the device can and the player left vibration on;
// afterwards the picture takes no strokes, so nothing is drawn or judged under the check mark.
TEST_F(GamePlayControllerTest, ASolveVibratesWhereItCanAndThenThePictureTakesNoStrokes) {
    struct Case {
        bool vibroOn;
        bool vibrator;
        std::vector<std::int64_t> vibrations;
    };
    const int length = GlobalGameData::VibroSuccessMSec();
    ASSERT_GT(length, 0) << "the shipped configuration vibrates on a solve";
    // A vibration needs both the player's setting and the device: each of the other cases takes
    // one of them away and expects none.
    for (const Case& c : {Case{true, true, {length}}, Case{true, false, {}}, Case{false, true, {}}}) {
        auto vibration = std::make_shared<sdk::RecordingVibration>();
        vibration->Available = c.vibrator;
        sdk::Vibration::Set(vibration);
        GlobalGameData::SetVibroEnabled(c.vibroOn);
        StartLevel(4);
        engine::FrameLoop::RunSeconds(1);
        StrokeAlongHintRoute();
        EXPECT_EQ(vibration->Vibrations, c.vibrations) << c.vibroOn << c.vibrator;
        EXPECT_FALSE(area->Interactable());
        // Remembered so that a second stroke along the same route can be shown to leave the count
        // of wrong tries as it was.
        const int wrong = play->GameManager()->WrongTryCount();
        StrokeAlongHintRoute();
        EXPECT_EQ(play->GameManager()->WrongTryCount(), wrong) << "judges nothing";
        RunUntilResult();
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, Results::Success);
    }
    // Drops the recorder at the end, so it does not stay in place for other tests.
    sdk::Vibration::Set(nullptr);
}

// Markers the player called up before the prompt's time are not covered by it.
TEST_F(GamePlayControllerTest, TheHintPromptStaysAwayOnceAHintIsOnScreen) {
    GlobalGameData::SetBoosterHintCount(3);
    StartLevel(4);
    // Well before the 0.8 s at which the prompt would come.
    engine::FrameLoop::RunSeconds(0.3);
    canvas.hintButton->btn.Get()->onClick.Invoke();
    ASSERT_EQ(play->HintUsed(), 1);
    // 1.8 s in all, past the point where the prompt would have faded in, yet the level must have
    // started without it.
    engine::FrameLoop::RunSeconds(1.5);
    EXPECT_TRUE(play->GameStarted());
    EXPECT_FALSE(HintPanel()->ActiveSelf());
    EXPECT_FALSE(hints->CreatedPoints().empty());
}

// The controller hands each scene it places to the stroke feedback, and takes it back with the scene.
TEST_F(GamePlayControllerTest, TheStrokeFeedbackFollowsTheCurrentScene) {
    const brenlow::game::StrokeFeedback feedback = brenlow::game::BuildStrokeFeedback(nullptr, cam, area);
    // Set before the level starts, because the scene is handed on when it is placed.
    play->strokeFeedback = feedback.result;
    StartLevel(4);
    engine::FrameLoop::RunSeconds(1);
    // A dot inside the region that touches nothing: every target is missed.
    const std::vector<engine::Vector3>& route = play->GameManager()->HintPointsList();
    // Halfway between the first two hint points, away from both, so the dot is judged as a wrong
    // try.
    const engine::Vector3 mid = (route[0] + route[1]) * 0.5f;
    engine::Input::QueuePointer(ToScreen(mid), true);
    engine::Input::QueuePointer(ToScreen(mid), false);
    engine::FrameLoop::RunFrames(1);
    ASSERT_EQ(play->GameManager()->WrongTryCount(), 1);
    EXPECT_FALSE(feedback.result->MissPulses().empty()) << "the missed targets pulse";
    ASSERT_TRUE(play->Finish(Results::Exit));
    StartLevel(5);
    // Marks may be destroyed or just switched off for later use; both count as gone.
    EXPECT_TRUE(feedback.result->MissPulses().empty() ||
                !feedback.result->MissPulses()[0]->GetGameObject()->ActiveSelf())
        << "the marks of the last level are gone";
}

TEST_F(GamePlayControllerTest, ExitEndsAtOnceWithoutFinishAnimationOrEvent) {
    StartLevel(4);
    engine::FrameLoop::RunSeconds(1.5);
    play->Exit();
    // Looked at without running a frame, so the result has to be given inside the call itself.
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, Results::Exit);
    EXPECT_EQ(preEnd, 1);
    EXPECT_EQ(GlobalGameData::CurrentGameState, GameStates::Other);
    EXPECT_FALSE(play->GameManager()->CanInput());
    // Longer than a finish animation would need to show the check mark or send the event.
    engine::FrameLoop::RunSeconds(2);
    EXPECT_TRUE(Events("level_finish").empty());
    EXPECT_FALSE(canvas.checkMark->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(canvas.confetti->ActiveSelf());
    // No sound but the music, which starts with the scene.
    EXPECT_EQ(audio.Count(engine::AudioEvent::Kind::Play) - audio.Count(engine::AudioEvent::Kind::Play, "music_loop"), 0);
    EXPECT_EQ(play->LastFinishResult(), Results::Exit);
    // A second exit reports nothing more.
    result.reset();
    // The result was emptied just before, so a second report would fill it again.
    play->Exit();
    EXPECT_FALSE(result);
}

TEST_F(GamePlayControllerTest, FocusLossStoresTheLateFinishOnlyOnceTheLevelIsUnderWay) {
    const std::string key = "save_data_events_late_event_15";
    StartLevel(1);
    // Short of 0.8 s, so the level has started but is not under way and a loss of focus has
    // nothing to store.
    engine::FrameLoop::RunSeconds(0.5);
    engine::World::SendApplicationFocus(false);
    engine::World::SendApplicationFocus(true);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(key));
    // 1.7 s in all. The stored text now has to name both the reason and the scene, since it
    // describes a level that was cut off.
    engine::FrameLoop::RunSeconds(1.2);
    engine::World::SendApplicationFocus(false);
    ASSERT_TRUE(engine::PlayerPrefs::HasKey(key));
    const std::string stored = engine::PlayerPrefs::GetString(key);
    EXPECT_NE(stored.find("game_closed"), std::string::npos) << stored;
    EXPECT_NE(stored.find("lvl_001_ball"), std::string::npos) << stored;
}

TEST_F(GamePlayControllerTest, SceneThatCannotBeLoadedShowsThePopupAndItsButtonRetriesTheLevel) {
    // Compared with its later values, because the fixture's state need not begin at a number this
    // test knows.
    const int playedBefore = GlobalGameData::PlayedLevelsCount();
    loader.fail = true;
    // Preparing completes even when the scene cannot be loaded, so the level loop is not left
    // hanging; the failure shows in the controller's flag and in the popup.
    StartLevel(1);
    EXPECT_TRUE(play->LoadFailed());
    EXPECT_EQ(GlobalGameData::PlayedLevelsCount(), playedBefore) << "a level that is not shown is not counted";
    EXPECT_FALSE(play->GameManager());
    EXPECT_EQ(CountLines("[FAIL LOADING CRIMESCENE]scenes/lvl_001_ball"), 1);
    engine::FrameLoop::RunSeconds(1);
    brenlow::ui::InfoPopupScreen* popup = brenlow::ui::UIManager::GetInfoPopupScreen();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(popup->descrText.Get()->text, "The level could not be loaded.");
    EXPECT_FALSE(result);  // the player decides when to try again
    popup->okBtn.Get()->onClick.Invoke();
    RunUntilResult();
    ASSERT_TRUE(result);
    // The button ends the level as an exit, so nothing is counted as solved and the same level can
    // be prepared again.
    EXPECT_EQ(*result, Results::Exit);  // the level loop prepares the same level again
    loader.fail = false;
    StartLevel(1);
    EXPECT_FALSE(play->LoadFailed());
    EXPECT_TRUE(play->GameManager());
    // One failed load and one that worked: waiting at the popup does not load again on its own.
    EXPECT_EQ(loader.calls, 2);
    EXPECT_EQ(GlobalGameData::PlayedLevelsCount(), playedBefore + 1) << "counted once, when it is really shown";
}

TEST_F(GamePlayControllerTest, WrongStrokeLeavesTheLevelAndRaisesTheWrongMove) {
    StartLevel(4);
    engine::FrameLoop::RunSeconds(1.5);
    int wrong = 0, right = 0;
    // The counter's address serves as the subscriber's key. Subscribing twice under one key keeps
    // a single handler, so the one wrong stroke below raises the count to 1 and not to 2.
    play->SubscribeOnGameWrongMoveEvent(&wrong, [&] { ++wrong; });
    play->SubscribeOnGameWrongMoveEvent(&wrong, [&] { ++wrong; });  // a second subscribe replaces the first
    play->SubscribeOnGameCorrectMoveEvent(&right, [&] { ++right; });
    // A tap on the first hint point alone leaves the other targets untouched.
    const engine::Vector3 first = play->GameManager()->HintPointsList().front();
    // Press and release fall on the same point within one frame, which makes the shortest possible
    // stroke.
    engine::Input::QueuePointer(ToScreen(first), true);
    engine::Input::QueuePointer(ToScreen(first), false);
    engine::FrameLoop::RunFrames(2);
    EXPECT_EQ(play->GameManager()->WrongTryCount(), 1);
    EXPECT_EQ(wrong, 1);
    EXPECT_FALSE(result);
    EXPECT_TRUE(play->GameManager()->CanInput());
    // The same level is solved after the wrong stroke, which shows that a wrong try does not end
    // it or take away the input.
    StrokeAlongHintRoute();
    EXPECT_EQ(right, 1);
    RunUntilResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, Results::Success);
    EXPECT_EQ(Events("level_finish").front()->parameters.GetInt("top_wrong_count"), 1);
    // The handlers refer to local variables, so they are removed before the test returns.
    play->UnsubscribeOnGameWrongMoveEvent(&wrong);
    play->UnsubscribeOnGameCorrectMoveEvent(&right);
    EXPECT_TRUE(play->OnGameWrongMoveEvent.Empty());
    EXPECT_EQ(play->GetGameObject()->Tag(), "GameCorrectWrongMoveDispatcher");
}

TEST_F(GamePlayControllerTest, WrongMoveFollowsTheScenesWrongTryAtOnce) {
    StartLevel(4);
    engine::FrameLoop::RunSeconds(1.5);
    int wrong = 0;
    play->SubscribeOnGameWrongMoveEvent(&wrong, [&] { ++wrong; });
    // A tap on the first hint point alone, handed straight to the event system with no frame run:
    // the wrong move comes with the scene's wrong-try event, not from a later look at its count.
    const engine::Vector2 first = ToScreen(play->GameManager()->HintPointsList().front());
    engine::EventSystem& events = engine::EventSystem::Current();
    // Goes past the input queue and the frame loop, so whatever happens must happen inside these
    // two calls.
    events.Process({true, true, false, first});
    events.Process({false, false, true, first});
    EXPECT_EQ(play->GameManager()->WrongTryCount(), 1);
    EXPECT_EQ(wrong, 1);
    engine::FrameLoop::RunFrames(3);
    EXPECT_EQ(wrong, 1) << "frames add no further wrong move";
    // Once the level has ended, a wrong try of its scene is no wrong move.
    play->Finish(Results::Exit);
    // Ending the level switched the scene's input off. It is turned on by hand, so that the scene
    // does judge the next tap and the controller is the one that has to ignore it.
    play->GameManager()->SetCanInput(true);
    events.Process({true, true, false, first});
    events.Process({false, false, true, first});
    // The scene counts its second wrong try, while the number of wrong moves stays at 1.
    EXPECT_EQ(play->GameManager()->WrongTryCount(), 2);
    EXPECT_EQ(wrong, 1);
    play->UnsubscribeOnGameWrongMoveEvent(&wrong);
}

TEST_F(GamePlayControllerTest, PausedLevelTakesNoStrokesNorHints) {
    GlobalGameData::SetBoosterHintCount(2);
    StartLevel(4);
    engine::FrameLoop::RunSeconds(1.5);
    play->SetPause(true);
    EXPECT_FALSE(play->GameManager()->CanInput());
    // Two hints are in stock, so the unchanged count comes from the pause and not from an empty
    // supply.
    play->OnHintRequest();
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 2);
    play->SetPause(false);
    EXPECT_TRUE(play->GameManager()->CanInput());
}

TEST_F(GamePlayControllerTest, HintMarkersAppearOverAboutPointEightSeconds) {
    play->Finish(Results::Exit);
    struct Case {
        std::vector<engine::Vector3> points;
        std::vector<std::size_t> counts;  // at 0, 0.1, 0.3, 0.5 and 0.7 s
    };
    // The 0.8 s are shared out among the points: four points come 0.2 s apart, so at 0.3 s two are
    // there and at 0.5 s three. A single point appears at once, and none leaves nothing to show.
    const Case cases[] = {
        {{}, {0, 0, 0, 0, 0}},
        {{{10, 10, 0}}, {1, 1, 1, 1, 1}},
        {{{10, 10, 0}, {20, 20, 0}, {30, 30, 0}, {40, 40, 0}}, {1, 1, 2, 3, 4}},  // 0, 0.2, 0.4, 0.6 s
    };
    for (const Case& c : cases) {
        hints->ShowHint(c.points);
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            EXPECT_EQ(hints->CreatedPoints().size(), c.counts[i]) << c.points.size() << " at " << i;
            // A first step of 0.1 s and then steps of 0.2 s put the checks midway between the
            // times at which markers appear.
            engine::FrameLoop::RunSeconds(i == 0 ? 0.1 : 0.2);
        }
        if (!c.points.empty()) {
            const engine::Vector3 at = hints->CreatedPoints().back()->GetTransform()->Position();
            EXPECT_FLOAT_EQ(at.x, c.points.back().x);
            // The points are given at depth 0 and the markers stand at 1, so the depth is the
            // animator's own and not the point's.
            EXPECT_FLOAT_EQ(at.z, 1);
        }
        hints->ClearAll();
        engine::FrameLoop::RunFrames(1);
        EXPECT_TRUE(hints->CreatedPoints().empty());
    }
}

// ---- the tutorial of tutorial levels ----

// Hands the shipped scene with its hint points taken out: a tutorial level that has none.
class HintlessSceneLoader : public brenlow::services::IDLCLoader {
public:
    ShippedSceneLoader* inner = nullptr;
    // Filled while a scene is loaded, in the order of the scene's list, so a test can still draw
    // the route that the scene no longer knows.
    std::vector<engine::Vector3> removedRoute;  // the hint points' positions in the shipped scene
    void LoadScene(const brenlow::game::LevelDiff& entry, SceneCallback complete) override {
        inner->LoadScene(entry, [this, complete = std::move(complete)](std::shared_ptr<engine::PrefabAsset> asset) {
            // The changes are made to a copy, so the scene that the inner loader opened keeps its
            // hint points. A failed load gives no copy and is passed on as null.
            engine::GameObject* copy = asset && asset->Root() ? engine::Instantiate(asset->Root()) : nullptr;
            if (!copy) {
                complete(nullptr);
                return;
            }
            auto* scene = copy->GetComponent<brenlow::game::GameSceneManager>();
            // Takes the hint points out of the scene's list but does not destroy their objects. An
            // empty reference or an item of another kind stays in the list.
            std::erase_if(scene->gameLayerItems, [this](const engine::Ref<engine::GameObject>& item) {
                const auto* gi = item.Get() ? item->GetComponent<brenlow::game::GameItem>() : nullptr;
                if (!gi || gi->itemType != brenlow::game::ItemTypes::HintPoint) return false;
                removedRoute.push_back(item->GetTransform()->Position());
                return true;
            });
            complete(std::make_shared<engine::PrefabAsset>(copy, asset->Name()));
        });
    }
    void CheckNeedLoadSceneLogic(int level, std::function<void()> complete) override {
        inner->CheckNeedLoadSceneLogic(level, std::move(complete));
    }
};

// Inactive objects are not found by name, so null means that the hand is either hidden or
// destroyed; a reference tells the two apart where it matters.
engine::GameObject* TutorialHand() { return engine::GameObject::Find("TutorialHand"); }

TEST_F(GamePlayControllerTest, TutorialLevelShowsTheHandOnItsRouteHidesItWhileDrawingAndEndsItWithTheLevel) {
    StartLevel(1);
    ASSERT_EQ(play->IsTutorLevel(), 1);
    const std::vector<engine::Vector3> route = play->GameManager()->HintPointsList();
    ASSERT_FALSE(route.empty());
    engine::FrameLoop::RunSeconds(0.5);
    engine::GameObject* hand = TutorialHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand, tutor->HandGO());
    EXPECT_TRUE(hand->ActiveSelf());
    EXPECT_GT(hand->GetComponent<engine::SpriteRenderer>()->color.a, 0.5f) << "faded in by 0.5 s";
    // The caption of the first tutorial level, in the hint prompt's place.
    brenlow::game::TutorInfoText* caption = canvas.Get<brenlow::game::TutorialGameUI>()->infoText.Get();
    EXPECT_TRUE(caption->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(caption->ShownText(), "Draw one line through all the dots");
    EXPECT_FALSE(HintPanel()->ActiveSelf());

    // A finger down hides the hand; lifting it (a wrong stroke, away from the target) brings it back
    // at the first point.
    const engine::Vector2 away{40, 400};
    engine::Input::QueuePointer(away, true);
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(TutorialHand(), nullptr) << "hidden while the finger is down";
    // The hand must stay away for as long as the finger is down, not just in the frame of the
    // press.
    engine::FrameLoop::RunSeconds(0.5);
    EXPECT_EQ(TutorialHand(), nullptr);
    engine::Input::QueuePointer(away, false);
    engine::FrameLoop::RunFrames(1);
    // It is the same object that comes back, so the hand was switched off and not created anew.
    ASSERT_EQ(TutorialHand(), hand);
    EXPECT_EQ(play->GameManager()->WrongTryCount(), 1);
    const engine::Vector3 at = hand->GetTransform()->Position();
    EXPECT_NEAR(at.x, route[0].x, 0.5f);
    EXPECT_NEAR(at.y, route[0].y, 0.5f);
    // Almost transparent again: the hand starts over from the first point with its fade-in and
    // does not go on from where it was hidden.
    EXPECT_LT(hand->GetComponent<engine::SpriteRenderer>()->color.a, 0.1f);

    // Solving ends the tutorial: the hand goes and the caption shrinks away.
    engine::Ref<engine::GameObject> handRef(hand);
    StrokeAlongHintRoute();
    engine::FrameLoop::RunSeconds(0.3);
    // Through the reference, because the lookup by name would give null for a hand that was merely
    // hidden.
    EXPECT_FALSE(handRef.Get());
    EXPECT_FALSE(caption->GetGameObject()->ActiveSelf());
    RunUntilResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, Results::Success);
}

TEST_F(GamePlayControllerTest, OnlyTheFirstTutorialLevelHasTheCaptionAndOtherLevelsHaveNoHand) {
    struct Case {
        int level;
        bool hand;
        bool caption;
    };
    // Level 1 comes last on purpose: the caption has to return after levels that did not show it.
    for (const Case c : {Case{2, true, false}, Case{3, true, false}, Case{4, false, false}, Case{1, true, true}}) {
        StartLevel(c.level);
        engine::FrameLoop::RunSeconds(0.5);
        EXPECT_EQ(TutorialHand() != nullptr, c.hand) << c.level;
        EXPECT_EQ(canvas.Get<brenlow::game::TutorialGameUI>()->infoText->GetGameObject()->ActiveSelf(), c.caption) << c.level;
        // Leaving the level (the exit button) ends the hand as well.
        ASSERT_TRUE(play->Finish(Results::Exit));
        // Gives the hand and the caption time to go, so the next level starts without them.
        engine::FrameLoop::RunSeconds(0.3);
        EXPECT_EQ(TutorialHand(), nullptr) << c.level;
    }
}

// A run of tutorial levels opens with the caption, unless the hint prompt takes its place (from 10 on).
TEST_F(GamePlayControllerTest, TheCaptionOpensARunOfTutorialLevelsBelowTen) {
    WriteCatalogue(20, 0);
    std::string text = "{\"LevelsDiff\": [\n";
    for (int lvl = 1; lvl <= 20; ++lvl)
        text += std::string(lvl > 1 ? ",\n" : "") + "{\"lvl\":" + std::to_string(lvl) + ",\"scene\":\"s" +
                std::to_string(lvl) + "\",\"tutorlevel\":" + (lvl == 5 || lvl == 6 || lvl == 12 ? "1" : "0") + "}";
    WriteResource("platforms/android/diffs/LevelSettings_1_50", text + "\n]}");
    WriteConfig(R"({"ConfigVersion": 1, "MaxLoopLevel": 20, "CohortMainParamsCount": 3})");
    GlobalGameData::ResetState();
    // The state is read from the test's folder, and the path is set back afterwards so that
    // bundles come from the shipped data.
    engine::Application::SetDataPath(mRoot.string());
    InitState();
    loader.sceneOverride = "lvl_003_rainbow";
    engine::Application::SetDataPath(QUARROW_SOURCE_DIR);  // the shipped bundle
    struct Case {
        int level;
        bool hand;
        bool caption;
    };
    // Level 5 follows a plain level and opens a run, so it has the caption; 6 continues that run
    // and does not. Level 12 opens a run as well, but from ten on the hint prompt has that place.
    for (const Case c : {Case{5, true, true}, Case{6, true, false}, Case{7, false, false}, Case{12, true, false}}) {
        StartLevel(c.level);
        engine::FrameLoop::RunSeconds(0.5);
        EXPECT_EQ(TutorialHand() != nullptr, c.hand) << c.level;
        EXPECT_EQ(canvas.Get<brenlow::game::TutorialGameUI>()->infoText->GetGameObject()->ActiveSelf(), c.caption) << c.level;
        ASSERT_TRUE(play->Finish(Results::Exit));
        engine::FrameLoop::RunSeconds(0.3);
    }
}

TEST_F(GamePlayControllerTest, TutorialLevelWithoutHintPointsPlaysWithoutAHand) {
    HintlessSceneLoader hintless;
    hintless.inner = &loader;
    // The loader is swapped before the level is prepared, since that is when the scene is asked
    // for.
    play->SetupDI(&hintless);
    StartLevel(1);
    ASSERT_EQ(play->IsTutorLevel(), 1);
    ASSERT_NE(play->GameManager(), nullptr);
    EXPECT_TRUE(play->GameManager()->HintPointsList().empty());
    // The missing points must come from being taken out, and the route kept here is needed for the
    // stroke below.
    ASSERT_FALSE(hintless.removedRoute.empty());
    EXPECT_EQ(CountLines("is a tutorial level without hint points; it shows no hand"), 1);
    engine::FrameLoop::RunSeconds(1.0);
    EXPECT_EQ(TutorialHand(), nullptr);
    // The level is still drawn and solved along the shipped route.
    std::vector<engine::Vector2> samples;
    // The fixture's own sampling reads the scene's hint points and would find none, so the kept
    // route is cut into samples in the same way, with steps of about 4 units.
    for (std::size_t i = 0; i < hintless.removedRoute.size(); ++i) {
        if (i == 0) {
            samples.push_back(ToScreen(hintless.removedRoute[0]));
            continue;
        }
        const engine::Vector3 a = hintless.removedRoute[i - 1], b = hintless.removedRoute[i];
        const int n = std::max(1, static_cast<int>(glm::distance(a, b) / 4));
        for (int k = 1; k <= n; ++k) samples.push_back(ToScreen(a + (b - a) * (static_cast<float>(k) / n)));
    }
    for (const engine::Vector2& p : samples) {
        engine::Input::QueuePointer(p, true);
        engine::FrameLoop::RunFrames(1);
    }
    engine::Input::QueuePointer(samples.back(), false);
    // The wait runs the first frame after the release, so the end of the stroke is handled there.
    RunUntilResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, Results::Success);
    // The other loader lives in this test alone, so the controller is given the fixture's loader
    // back before it goes away.
    play->SetupDI(&loader);
}

// The IQ meter follows the controller's moves: down on a wrong stroke, up on the solving one.
TEST_F(GamePlayControllerTest, TheIqMeterFollowsTheRightAndWrongMoves) {
    brenlow::AnimatedSliderIQ* meter = canvas.Get<brenlow::game::GameMetersPanel>()->iqMeter.Get();
    ASSERT_NE(meter, nullptr);
    StartLevel(4);
    engine::FrameLoop::RunSeconds(1.0);
    // The meter has to be running before the moves come, and its value is read right after, as the
    // base for both changes.
    meter->StartProcess();
    ASSERT_TRUE(meter->IsStarted());
    const float start = meter->CurrentValue();
    const engine::Vector3 first = play->GameManager()->HintPointsList().front();
    engine::Input::QueuePointer(ToScreen(first), true);
    engine::Input::QueuePointer(ToScreen(first), false);
    engine::FrameLoop::RunFrames(2);
    EXPECT_FLOAT_EQ(meter->CurrentValue(), start - static_cast<float>(meter->MinusValueOnWrong));
    StrokeAlongHintRoute();
    // Both amounts are read from the meter itself, so the check follows its settings. The wrong
    // stroke's loss stays in the sum; solving adds to the value and does not restore it.
    EXPECT_FLOAT_EQ(meter->CurrentValue(), start - static_cast<float>(meter->MinusValueOnWrong) +
                                                static_cast<float>(meter->PlusValueOnCorrect));
    RunUntilResult();
    EXPECT_EQ(*result, Results::Success);
}

}  // namespace
