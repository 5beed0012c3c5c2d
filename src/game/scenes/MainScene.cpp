#include "game/scenes/MainScene.h"

#include "ads/AdsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "analytics/gameevents/YandexAppMetrciaManager.h"
#include "analytics/gameevents/YandexAppMetricaLifeCycleModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/BuildSettings.h"
#include "game/DailyHintManager.h"
#include "game/GamePlayController.h"
#include "game/MainController.h"
#include "game/RootDI.h"
#include "game/SceneShifter.h"
#include "services/DLCLoader.h"
#include "services/GDPRManager.h"
#include "services/initordermanager/ServicesInitOrderManager.h"
#include "ui/UIScreenBuilder.h"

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
    auto* adsManager = child("AdsManager")->AddComponent<ads::AdsManager>();

    auto* pipeline = child("GameEventsAnalyticsManager")->AddComponent<analytics::gameevents::GameEventsAnalyticsManager>();
    GameObject* metricaObject = child("YandexAppMetrciaManager");
    auto* metrica = metricaObject->AddComponent<analytics::gameevents::YandexAppMetrciaManager>();
    GameObject* moduleObject = GameObject::Create("YandexAppMetricaLifeCycleModule", metricaObject->GetTransform());
    auto* module = moduleObject->AddComponent<analytics::gameevents::YandexAppMetricaLifeCycleModule>();
    module->ApiKey = game::BuildSettings::Current().ApiKey;

    child("DLCLoader")->AddComponent<services::DLCLoader>();
    child("DailyHintManager")->AddComponent<game::DailyHintManager>();

    auto* shifter = child("SceneShifter")->AddComponent<game::SceneShifter>();
    shifter->topPanelRT = canvas.topPanel;
    shifter->bottomPanelRT = canvas.bottomPanel;

    auto* play = child("GamePlayController")->AddComponent<game::GamePlayController>();
    auto* main = child("MainController")->AddComponent<game::MainController>();
    main->gamePlayController = play;

    // The sink starts before the pipeline that feeds it; the ad manager last, as it reports through both.
    auto* starter = child("ServicesInitOrderManager")->AddComponent<services::initordermanager::ServicesInitOrderManager>();
    starter->m_ServicesByOrderList = {metrica, pipeline, adsManager};

    root->SetActive(true);
}

}  // namespace brenlow::game
