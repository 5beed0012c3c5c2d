/*
 * Checks the connection at each pointer-down on the object and, when offline, shows the warning
 * panel with the localised no-internet text.
 */
#include "services/NoInternetBtnHelper.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "localization/LocalizationManager.h"
#include "services/InternetChecker.h"

namespace brenlow::services {

// A button assigned before this runs is kept.
void NoInternetBtnHelper::Awake() {
    if (!btn.Get()) btn = engine::Ref<engine::Button>(GetGameObject()->GetComponent<engine::Button>());
}

void NoInternetBtnHelper::OnPointerDown(engine::PointerEventData&) {
    if (InternetChecker::InternetAvailable()) return;
    InternetChecker::ShowWarningPanel(localization::LocalizationManager::GetLoca(InternetChecker::kNoInternetKey));
}

}  // namespace brenlow::services
