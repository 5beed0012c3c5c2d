/*
 * Makes the component types of the game known to the engine's registry, so that scenes and prefabs
 * can name them and fill their fields. The level components come first through
 * RegisterLevelComponents; the rest are listed here, from the main controller and debug tools to
 * ads and analytics. The names given here are the class names without their namespace, so two
 * classes of the same name in different namespaces would need different strings. Registering
 * creates no component and starts no service. It has to run before the first scene that uses these
 * names is loaded.
 */
#include "game/RegisterGameComponents.h"

#include "ads/AdsManager.h"
#include "ads/FakeAdView.h"
#include "ads/FakeAdsProvider.h"
#include "ads/ApplovinMaxAdBanner.h"
#include "ads/ApplovinMaxAdInterstitial.h"
#include "ads/ApplovinMaxAdRewarded.h"
#include "ads/ApplovinMaxAdsProvider.h"
#include "analytics/AppsflyerController.h"
#include "analytics/FBSDKInitializer.h"
#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "analytics/adstargeting/FacebookAnalyticsProvider.h"
#include "analytics/adstargeting/FirebaseAnalyticsManager.h"
#include "analytics/adstargeting/custom/CustomEventsHandlerManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "ui/BoosterHintBtn.h"
#include "ui/PointerDownElement.h"
#include "engine/core/ComponentRegistry.h"
#include "debug/AnimatedCursor.h"
#include "debug/AnimatedCursor_CustomPart.h"
#include "debug/DebugDisableOptionsPanel.h"
#include "debug/DebugPanel.h"
#include "debug/FPSCounterLight.h"
#include "debug/ReporterManager.h"
#include "debug/ReporterMessageReceiver.h"
#include "game/DailyHintManager.h"
#include "game/GamePlayController.h"
#include "game/HintPoint.h"
#include "game/StrokeResultFeedback.h"
#include "game/HintPointsAnimator.h"
#include "game/LevelComponents.h"
#include "game/MainController.h"
#include "game/RootDI.h"
#include "game/state/RoutinerInstance.h"
#include "game/SceneShifter.h"
#include "game/TutorialGameUI.h"
#include "game/gameplay/TutorialGameLevel.h"
#include "push/PushNotifyCenterAndroid.h"
#include "push/PushNotifyManager.h"
#include "services/DLCLoader.h"
#include "services/FirebaseInitializer.h"
#include "services/NoInternetBtnHelper.h"
#include "services/ATTManager.h"
#include "services/GDPRManager.h"
#include "services/initordermanager/ServicesInitOrderManager.h"

namespace brenlow::game {

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    // Level scenes arrive as bundles at run time, so their component types are known from the start.
    RegisterLevelComponents();
    // Only the play controller is wired from scene data; without it the start-up refuses to enter
    // the level loop. The service starter and the scene loader have no field here, since they
    // arrive through SetupDI.
    ComponentRegistry::Register<MainController>("MainController").Field("gamePlayController", &MainController::gamePlayController);
    // A type registered by name alone, like this one, can be placed in a scene, but the scene has
    // no field of it to set.
    ComponentRegistry::Register<RootDI>("RootDI");
    ComponentRegistry::Register<debug::FPSCounterLight>("FPSCounterLight")
        .Field("frequency", &debug::FPSCounterLight::frequency)
        .Field("needCountAverage", &debug::FPSCounterLight::needCountAverage);
    ComponentRegistry::Register<debug::ReporterMessageReceiver>("ReporterMessageReceiver");
    ComponentRegistry::Register<debug::AnimatedCursor>("AnimatedCursor");
    ComponentRegistry::Register<debug::AnimatedCursor_CustomPart>("AnimatedCursor_CustomPart");
    using debug::DebugPanel;
    // The panel has a gamePlayController field of its own, filled separately from the one in
    // MainController. Replacing the controller object in a scene means updating both.
    ComponentRegistry::Register<DebugPanel>("DebugPanel")
        .Field("DebugBtn", &DebugPanel::DebugBtn)
        .Field("adDebugBtn", &DebugPanel::adDebugBtn)
        .Field("DisableOptionsBtn", &DebugPanel::DisableOptionsBtn)
        .Field("restartBtn", &DebugPanel::restartBtn)
        .Field("setLevelPanelGO", &DebugPanel::setLevelPanelGO)
        .Field("inputField", &DebugPanel::inputField)
        .Field("gamePlayController", &DebugPanel::gamePlayController)
        .Field("disableOptionsPanel", &DebugPanel::disableOptionsPanel);
    using debug::DebugDisableOptionsPanel;
    // The strings are what scene data refers to, so after renaming a member keep its string or
    // change the scenes with it.
    ComponentRegistry::Register<DebugDisableOptionsPanel>("DebugDisableOptionsPanel")
        .Field("tgUI", &DebugDisableOptionsPanel::tgUI)
        .Field("tgDescr", &DebugDisableOptionsPanel::tgDescr)
        .Field("tgLevel", &DebugDisableOptionsPanel::tgLevel)
        .Field("hintBtnGO", &DebugDisableOptionsPanel::hintBtnGO)
        .Field("settingsPanelGO", &DebugDisableOptionsPanel::settingsPanelGO)
        .Field("descrTextGO", &DebugDisableOptionsPanel::descrTextGO)
        .Field("levelTextGO", &DebugDisableOptionsPanel::levelTextGO)
        .Field("closeBtn", &DebugDisableOptionsPanel::closeBtn);
    ComponentRegistry::Register<debug::ReporterManager>("ReporterManager");
    // GamePlayController has a sceneShifter field as well, so the panels are set here and the
    // shifter is handed over there.
    ComponentRegistry::Register<SceneShifter>("SceneShifter")
        .Field("topPanelRT", &SceneShifter::topPanelRT)
        .Field("bottomPanelRT", &SceneShifter::bottomPanelRT);
    ComponentRegistry::Register<RoutinerInstance>("RoutinerInstance");
    // Some of these fields concern components registered further down, such as tutorLevel and
    // m_HintPointsAnimator. The list is grouped by topic, not sorted by dependency.
    ComponentRegistry::Register<GamePlayController>("GamePlayController")
        .Field("hogCamera", &GamePlayController::hogCamera)
        .Field("pauseBtn", &GamePlayController::pauseBtn)
        .Field("hintBtn", &GamePlayController::hintBtn)
        .Field("exitBtn", &GamePlayController::exitBtn)
        .Field("sceneShifter", &GamePlayController::sceneShifter)
        .Field("m_HintPointsAnimator", &GamePlayController::m_HintPointsAnimator)
        .Field("m_InputHandler", &GamePlayController::m_InputHandler)
        .Field("tutorLevel", &GamePlayController::tutorLevel)
        .Field("strokeFeedback", &GamePlayController::strokeFeedback);
    using gameplay::TutorialGameLevel;
    // The hand's picture, pivot, height and sorting order are scene data, as are the duration and
    // the caption key, so the tutorial can be tuned without a code change.
    ComponentRegistry::Register<TutorialGameLevel>("TutorialGameLevel")
        .Field("duration", &TutorialGameLevel::duration)
        .Field("handPicture", &TutorialGameLevel::handPicture)
        .Field("handPivot", &TutorialGameLevel::handPivot)
        .Field("handViewHeight", &TutorialGameLevel::handViewHeight)
        .Field("handSortingOrder", &TutorialGameLevel::handSortingOrder)
        .Field("tutorUI", &TutorialGameLevel::tutorUI)
        .Field("captionKey", &TutorialGameLevel::captionKey);
    ComponentRegistry::Register<HintPointsAnimator>("HintPointsAnimator")
        .Field("m_PointTemplateGO", &HintPointsAnimator::m_PointTemplateGO);
    // The same string also names an ItemTypes value. The two do not clash, because enum names and
    // component names are registered separately.
    ComponentRegistry::Register<HintPoint>("HintPoint").Field("m_ScaleTr", &HintPoint::m_ScaleTr);
    // MainController reaches this class through a static Init call and not through a field, so no
    // reference to it shows up in the controller's registration. GDPRManager and AdsManager below
    // are used the same way.
    ComponentRegistry::Register<DailyHintManager>("DailyHintManager");
    ComponentRegistry::Register<push::PushNotifyManager>("PushNotifyManager");
    // Registered without a platform condition, so a scene that contains it finds its type on other
    // platforms too.
    ComponentRegistry::Register<push::PushNotifyCenterAndroid>("PushNotifyCenterAndroid");
    using services::initordermanager::ServicesInitOrderManager;
    // Both lists are filled from scene data, so adding a service takes an entry in the scene as
    // well as a registered type.
    ComponentRegistry::Register<ServicesInitOrderManager>("ServicesInitOrderManager")
        .Field("m_ServicesByOrderList", &ServicesInitOrderManager::m_ServicesByOrderList)
        .Field("m_ServicesStartImmediateList", &ServicesInitOrderManager::m_ServicesStartImmediateList);
    ComponentRegistry::Register<services::DLCLoader>("DLCLoader");
    ComponentRegistry::Register<services::NoInternetBtnHelper>("NoInternetBtnHelper").Field("btn", &services::NoInternetBtnHelper::btn);
    ComponentRegistry::Register<GDPRManager>("GDPRManager");
    ComponentRegistry::Register<ads::AdsManager>("AdsManager");
    // The fake provider and the AppLovin MAX one further down are both registered. This only makes
    // the names available; which of them is used is not decided here.
    ComponentRegistry::Register<ads::FakeAdsProvider>("FakeAdsProvider");
    // This class does its own registration, so changes to its name or fields belong in FakeAdView.
    ads::FakeAdView::Register();
    // The provider and its three ad formats are separate components, so each needs its own line; a
    // new format would need one too.
    ComponentRegistry::Register<ads::ApplovinMaxAdsProvider>("ApplovinMaxAdsProvider");
    ComponentRegistry::Register<ads::ApplovinMaxAdInterstitial>("ApplovinMaxAdInterstitial");
    ComponentRegistry::Register<ads::ApplovinMaxAdRewarded>("ApplovinMaxAdRewarded");
    ComponentRegistry::Register<ads::ApplovinMaxAdBanner>("ApplovinMaxAdBanner");
    ComponentRegistry::Register<services::ATTManager>("ATTManager");
    ComponentRegistry::Register<analytics::AppsflyerController>("AppsflyerController");
    ComponentRegistry::Register<analytics::FBSDKInitializer>("FBSDKInitializer");
    ComponentRegistry::Register<services::FirebaseInitializer>("FirebaseInitializer");
    using namespace analytics::adstargeting;
    // The using directive above covers the remaining lines and is limited to this function.
    ComponentRegistry::Register<AdsTargetingAnalyticsManager>("AdsTargetingAnalyticsManager");
    ComponentRegistry::Register<FacebookAnalyticsProvider>("FacebookAnalyticsProvider");
    ComponentRegistry::Register<FirebaseAnalyticsManager>("FirebaseAnalyticsManager");
    // `custom::` is found through that directive and stands for analytics::adstargeting::custom.
    ComponentRegistry::Register<custom::CustomEventsHandlerManager>("CustomEventsHandlerManager");
}

}  // namespace brenlow::game
