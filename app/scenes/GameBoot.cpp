#include "scenes/GameBoot.h"

#include "analytics/gameevents/YandexAppMetrciaManager.h"
#include "analytics/gameevents/YandexAppMetricaLifeCycleModule.h"
#include "engine/core/SceneManager.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/tasks/TaskScheduler.h"
#include "game/state/RoutinerInstance.h"
#include "engine/log/Log.h"
#include "game/state/BuildSettings.h"
#include "game/RegisterGameComponents.h"
#include "localization/LocaHelper.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/StartupScene.h"
#include "ui/RegisterUIScreenComponents.h"

namespace quarrow {

void GameBoot::RegisterAll() {
    brenlow::ui::RegisterUIScreenComponents();
    brenlow::analytics::gameevents::YandexAppMetrciaManager::Register();
    brenlow::analytics::gameevents::YandexAppMetricaLifeCycleModule::Register();
    brenlow::localization::LocaHelper::Register();
    brenlow::game::RegisterGameComponents();
    engine::SceneManager::RegisterScene(std::string(brenlow::game::StartupScene::Name), &brenlow::game::StartupScene::Build);
    engine::SceneManager::RegisterScene(std::string(brenlow::game::MainScene::Name), &brenlow::game::MainScene::Build);
}

bool GameBoot::Start(const std::string& settingsOverrideFile) {
    RegisterAll();
    if (!brenlow::game::BuildSettings::Load()) return false;
    if (!settingsOverrideFile.empty() && !brenlow::game::BuildSettings::ApplyOverrides(settingsOverrideFile)) return false;
    engine::SceneManager::LoadSceneAsync(std::string(brenlow::game::StartupScene::Name));
    return true;
}

void GameBoot::Stop() {
    // The level loop never ends on its own; its frames and the scene objects go here, not at exit.
    brenlow::game::RoutinerInstance::ClearAll();
    engine::RoutineScheduler::StopAll();
    engine::SceneManager::Reset();
    engine::TaskScheduler::Reset();
}

}  // namespace quarrow
