#include "game/scenes/MainScene.h"

#include "ads/AdsManager.h"
#include "analytics/AppsflyerController.h"
#include "analytics/FBSDKInitializer.h"
#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "analytics/adstargeting/custom/CustomEventsHandlerManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "analytics/gameevents/YandexAppMetrciaManager.h"
#include "analytics/gameevents/YandexAppMetricaLifeCycleModule.h"
#include "debug/DebugTools.h"
#include "debug/FPSCounterLight.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/DailyHintManager.h"
#include "game/GamePlayController.h"
#include "game/HintPoint.h"
#include "game/HintPointsAnimator.h"
#include "game/LevelComponents.h"
#include "game/MainController.h"
#include "game/RootDI.h"
#include "game/SceneShifter.h"
#include "game/TutorialGameUI.h"
#include "game/gameplay/TutorialGameLevel.h"
#include "game/StrokeResultFeedback.h"
#include "game/state/BuildSettings.h"
#include "push/PushNotifyManager.h"
#include "services/ATTManager.h"
#include "services/DLCLoader.h"
#include "services/FirebaseInitializer.h"
#include "services/GDPRManager.h"
#include "services/InternetChecker.h"
#include "services/initordermanager/ServicesInitOrderManager.h"
#include "ui/ATTContextScreen.h"
#include "ui/BoosterHintBtn.h"
#include "ui/GameAudio.h"
#include "ui/NoConnectionPanel.h"
#include "ui/PointerDownElement.h"
#include "ui/UIManager.h"
#include "ui/UIScreenBuilder.h"
#include "ui/UIStyle.h"

namespace brenlow::game {

using engine::GameObject;


void MainScene::Build() {
    // The interface first: the scene shifter refers to its panels.
    const ui::UIScreenBuilder::MainCanvasParts canvas = ui::UIScreenBuilder::BuildMainCanvas();

    // Built asleep and woken at once, so the wiring root's Awake sees every object with its fields set.
    GameObject* root = GameObject::Create("Root");
    root->SetActive(false);
    root->AddComponent<game::RootDI>();
    auto child = [root](const char* name) { return GameObject::Create(name, root->GetTransform()); };

    child("GDPRManager")->AddComponent<GDPRManager>();
    // No tracking prompt on this platform: the manager removes its context popup and itself when it wakes.
    auto* att = child("ATTManager")->AddComponent<services::ATTManager>();
    if (ui::ATTContextScreen* context = canvas.Get<ui::ATTContextScreen>()) att->contextScreenPopup = context->GetGameObject();
    auto* adsManager = child("AdsManager")->AddComponent<ads::AdsManager>();

    auto* pipeline = child("GameEventsAnalyticsManager")->AddComponent<analytics::gameevents::GameEventsAnalyticsManager>();
    GameObject* metricaObject = child("YandexAppMetrciaManager");
    auto* metrica = metricaObject->AddComponent<analytics::gameevents::YandexAppMetrciaManager>();
    GameObject* moduleObject = GameObject::Create("YandexAppMetricaLifeCycleModule", metricaObject->GetTransform());
    auto* module = moduleObject->AddComponent<analytics::gameevents::YandexAppMetricaLifeCycleModule>();
    module->ApiKey = game::BuildSettings::Current().ApiKey;
    // The partner SDKs, the ad-targeting events and the milestones of new players.
    auto* appsflyer = child("AppsflyerController")->AddComponent<analytics::AppsflyerController>();
    auto* facebook = child("FBSDKInitializer")->AddComponent<analytics::FBSDKInitializer>();
    auto* firebase = child("FirebaseInitializer")->AddComponent<services::FirebaseInitializer>();
    auto* targeting = child("AdsTargetingAnalyticsManager")->AddComponent<analytics::adstargeting::AdsTargetingAnalyticsManager>();
    auto* milestones = child("CustomEventsHandlerManager")->AddComponent<analytics::adstargeting::custom::CustomEventsHandlerManager>();

    // The loader reaches the need-load popup and the preloader through the interfaces the canvas registered.
    child("DLCLoader")->AddComponent<services::DLCLoader>();
    // The network watch with the canvas's sliding panel.
    auto* checker = child("InternetChecker")->AddComponent<services::InternetChecker>();
    // The probe may name the content server's folder ("file://{DATA}/..."), as the desktop build does.
    checker->echoServer = game::BuildSettings::Current().echoServer;
    if (const std::size_t at = checker->echoServer.find(game::BuildSettings::DataPlaceholder); at != std::string::npos)
        checker->echoServer.replace(at, game::BuildSettings::DataPlaceholder.size(), engine::Application::DataPath());
    if (ui::NoConnectionPanel* panel = canvas.Get<ui::NoConnectionPanel>()) panel->AttachTo(*checker);
    child("DailyHintManager")->AddComponent<game::DailyHintManager>();
    // The reminders planned while the game is in the background.
    auto* pushes = child("PushNotifyManager")->AddComponent<push::PushNotifyManager>();
    // Music, interface sounds and the effects channel; the music starts with the scene.
    ui::GameAudio::Build(child("Audio")->GetTransform());

    auto* shifter = child("SceneShifter")->AddComponent<game::SceneShifter>();
    shifter->topPanelRT = canvas.topPanel;
    shifter->bottomPanelRT = canvas.bottomPanel;

    // The level picture: the game camera draws the level scene under the interface canvas, and the
    // drawing area fills the space between the panels under the check mark and the celebration.
    GameObject* camGo = GameObject::Create("GameCamera");
    // The tutorial finds the camera that renders levels by this tag.
    camGo->SetTag(gameplay::TutorialGameLevel::GameCameraTag);
    camGo->GetTransform()->SetPosition({0, 0, -10});
    auto* gameCam = camGo->AddComponent<engine::Camera>();
    gameCam->backgroundColor = ui::UIStyle::Background();
    GameObject* areaGo = GameObject::CreateWith<engine::RectTransform>("DrawArea", canvas.pictureArea);
    areaGo->GetTransform()->SetSiblingIndex(0);
    auto* areaRt = static_cast<engine::RectTransform*>(areaGo->GetTransform());
    areaRt->SetAnchorMin({0, 0});
    areaRt->SetAnchorMax({1, 1});
    areaRt->SetSizeDelta({0, 0});
    areaGo->AddComponent<engine::Image>()->color = {1, 1, 1, 0};
    auto* drawArea = areaGo->AddComponent<ui::PointerDownElement>();
    const game::StrokeFeedback stroke = game::BuildStrokeFeedback(nullptr, gameCam, drawArea);

    // Hint markers: copies of an inactive template under the animator, each an object named "HintPoint"
    // whose picture pops in and twitches.
    GameObject* hintsGo = child("HintPointsAnimator");
    auto* hints = hintsGo->AddComponent<game::HintPointsAnimator>();
    GameObject* marker = GameObject::Create("HintPoint", hintsGo->GetTransform());
    marker->SetActive(false);
    GameObject* pin = GameObject::Create("Pin", marker->GetTransform());
    auto* markerSr = pin->AddComponent<engine::SpriteRenderer>();
    markerSr->sprite = ui::UIStyle::Picture("hint_marker");
    markerSr->size = {40, 40};
    markerSr->sortingOrder = 30;
    marker->AddComponent<game::HintPoint>()->m_ScaleTr = pin->GetTransform();
    hints->m_PointTemplateGO = marker;

    GameObject* playGo = child("GamePlayController");
    playGo->SetTag(game::GamePlayController::DispatcherTag);
    auto* play = playGo->AddComponent<game::GamePlayController>();
    play->hogCamera = gameCam;
    play->hintBtn = canvas.hintButton;
    play->sceneShifter = shifter;
    play->m_HintPointsAnimator = hints;
    play->m_InputHandler = drawArea;
    // The tutorial hand sits next to the controller; its caption goes through the overlay.
    auto* tutor = playGo->AddComponent<gameplay::TutorialGameLevel>();
    tutor->tutorUI = canvas.Get<TutorialGameUI>();
    play->tutorLevel = tutor;
    play->strokeFeedback = stroke.result;
    // The session report's frame rate.
    child("FPSCounterLight")->AddComponent<debug::FPSCounterLight>();
    auto* main = child("MainController")->AddComponent<game::MainController>();
    main->gamePlayController = play;

    // The sink starts before the pipeline that feeds it, then the ad manager, which reports through both;
    // then the three partner SDKs, the ad-targeting events that need two of them and the milestones
    // that need the other two. The reminders wait for nothing the others set up, so they start at once
    // beside the chain and add no step to the time before the first level.
    auto* starter = child("ServicesInitOrderManager")->AddComponent<services::initordermanager::ServicesInitOrderManager>();
    starter->m_ServicesByOrderList = {metrica, pipeline, adsManager, appsflyer, facebook, firebase, targeting, milestones};
    starter->m_ServicesStartImmediateList = {pushes};

    root->SetActive(true);

    // Development builds only: the debug canvas over the game (nothing of it exists otherwise).
    debug::DebugTools::BuildPanels(canvas, play);
    debug::DebugTools::BuildCursor();
}

}  // namespace brenlow::game
