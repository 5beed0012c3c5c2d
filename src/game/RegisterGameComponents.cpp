#include "game/RegisterGameComponents.h"

#include "ads/AdsManager.h"
#include "engine/core/ComponentRegistry.h"
#include "game/DailyHintManager.h"
#include "game/GamePlayController.h"
#include "game/MainController.h"
#include "game/RootDI.h"
#include "game/RoutinerInstance.h"
#include "game/SceneShifter.h"
#include "services/DLCLoader.h"
#include "services/GDPRManager.h"
#include "services/initordermanager/ServicesInitOrderManager.h"

namespace brenlow::game {

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<MainController>("MainController").Field("gamePlayController", &MainController::gamePlayController);
    ComponentRegistry::Register<RootDI>("RootDI");
    ComponentRegistry::Register<SceneShifter>("SceneShifter")
        .Field("topPanelRT", &SceneShifter::topPanelRT)
        .Field("bottomPanelRT", &SceneShifter::bottomPanelRT);
    ComponentRegistry::Register<RoutinerInstance>("RoutinerInstance");
    ComponentRegistry::Register<GamePlayController>("GamePlayController");
    ComponentRegistry::Register<DailyHintManager>("DailyHintManager");
    using services::initordermanager::ServicesInitOrderManager;
    ComponentRegistry::Register<ServicesInitOrderManager>("ServicesInitOrderManager")
        .Field("m_ServicesByOrderList", &ServicesInitOrderManager::m_ServicesByOrderList)
        .Field("m_ServicesStartImmediateList", &ServicesInitOrderManager::m_ServicesStartImmediateList);
    ComponentRegistry::Register<services::DLCLoader>("DLCLoader");
    ComponentRegistry::Register<GDPRManager>("GDPRManager");
    ComponentRegistry::Register<ads::AdsManager>("AdsManager");
}

}  // namespace brenlow::game
