#include "scenes/GameBoot.h"

#include <string_view>
#include <vector>

#include "analytics/gameevents/YandexAppMetrciaManager.h"
#include "analytics/gameevents/YandexAppMetricaLifeCycleModule.h"
#include "engine/app/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/net/WebRequestManager.h"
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

namespace {

// The folder a file:// address of the settings names ("{DATA}" resolved); empty for other addresses.
std::string FileFolder(std::string address) {
    using brenlow::game::BuildSettings;
    if (const std::size_t at = address.find(BuildSettings::DataPlaceholder); at != std::string::npos)
        address.replace(at, BuildSettings::DataPlaceholder.size(), engine::Application::DataPath());
    constexpr std::string_view kFile = "file://";
    return address.rfind(kFile, 0) == 0 ? address.substr(kFile.size()) : std::string();
}

}  // namespace

void GameBoot::MarkRemoteFolders() {
    // On the desktop the content server and the probe may be folders; they stand for other machines,
    // so switching the network off takes them away as well (the package's own bundles stay).
    const brenlow::game::BuildSettings& settings = brenlow::game::BuildSettings::Current();
    std::vector<std::string> remote;
    for (const std::string& address : {settings.webpath, settings.echoServer}) {
        if (std::string folder = FileFolder(address); !folder.empty()) remote.push_back(std::move(folder));
    }
    engine::WebRequestManager::SetRemoteFolders(remote);
}

bool GameBoot::Start(const std::string& settingsOverrideFile) {
    RegisterAll();
    if (!brenlow::game::BuildSettings::Load()) return false;
    if (!settingsOverrideFile.empty() && !brenlow::game::BuildSettings::ApplyOverrides(settingsOverrideFile)) return false;
    MarkRemoteFolders();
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
