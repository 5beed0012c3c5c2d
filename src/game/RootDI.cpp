/*
 * Hands scene components to one another through their SetupDI calls, once, when the root awakes.
 * The event pipeline gets its sink, the play controller the content loader, the milestone events
 * the ad manager, and the main controller the start-order manager together with the same loader.
 * Each group is looked up and checked on its own, so a missing component is logged and the groups
 * after it are still wired.
 */
#include "game/RootDI.h"

#include "ads/AdsManager.h"
#include "analytics/adstargeting/custom/CustomEventsHandlerManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "analytics/gameevents/YandexAppMetrciaManager.h"
#include "engine/log/Log.h"
#include "game/GamePlayController.h"
#include "game/MainController.h"
#include "services/IDLCLoader.h"
#include "services/initordermanager/IServicesInitOrderManager.h"

namespace brenlow::game {

namespace {

// The first component among `root`'s descendants (inactive ones included) that implements I.
template <class I>
I* FindInDescendants(const engine::GameObject* root) {
    // The interfaces are found by testing each Behaviour with dynamic_cast; when several implement
    // I, the first one listed wins.
    for (engine::Behaviour* b : root->GetComponentsInChildren<engine::Behaviour>(true))
        if (auto* found = dynamic_cast<I*>(b)) return found;
    return nullptr;
}

}  // namespace

void RootDI::Awake() {
    using analytics::gameevents::GameEventsAnalyticsManager;
    using analytics::gameevents::YandexAppMetrciaManager;
    // Anywhere in the scene: under the root first, then among the other roots.
    auto* pipeline = GetGameObject()->GetComponentInChildren<GameEventsAnalyticsManager>(true);
    if (!pipeline) pipeline = engine::FindObjectOfType<GameEventsAnalyticsManager>(true);
    auto* appMetrica = GetGameObject()->GetComponentInChildren<YandexAppMetrciaManager>(true);
    if (!appMetrica) appMetrica = engine::FindObjectOfType<YandexAppMetrciaManager>(true);
    // Both ends must exist: with either one absent SetupDI is not called at all.
    if (pipeline && appMetrica) {
        pipeline->SetupDI({appMetrica});
    } else {
        engine::Log::Error("[RootDI] the event pipeline or its AppMetrica sink is missing from the scene");
    }

    const engine::GameObject* root = GetGameObject();
    // Looked up once and shared by both controllers below. A missing loader is not logged here; it
    // reaches them as null.
    auto* dlcLoader = FindInDescendants<services::IDLCLoader>(root);

    if (auto* play = root->GetComponentInChildren<GamePlayController>(true)) {
        play->SetupDI(dlcLoader);
    } else {
        engine::Log::Error("[RootDI] no GamePlayController under the root");
    }

    // The milestone events learn of watched ads from the ad manager.
    if (auto* milestones = root->GetComponentInChildren<analytics::adstargeting::custom::CustomEventsHandlerManager>(true)) {
        auto* adsManager = root->GetComponentInChildren<ads::AdsManager>(true);
        if (!adsManager) engine::Log::Error("[RootDI] no AdsManager under the root; the day-0 ad milestones are not counted");
        // Runs even when no manager was found, in which case null is handed over after the log
        // line.
        milestones->SetupDI(adsManager);
    } else {
        engine::Log::Error("[RootDI] no CustomEventsHandlerManager under the root");
    }

    if (auto* main = root->GetComponentInChildren<MainController>(true)) {
        // The start-order manager may be null here as well, again without a log line.
        main->SetupDI(FindInDescendants<services::initordermanager::IServicesInitOrderManager>(root), dlcLoader);
    } else {
        engine::Log::Error("[RootDI] no MainController under the root");
    }
}

}  // namespace brenlow::game
