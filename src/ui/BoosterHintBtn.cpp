#include "ui/BoosterHintBtn.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/GlobalGameData.h"

namespace brenlow::ui {

void BoosterHintBtn::Start() {
    mCountChanged = game::GlobalGameData::OnBoosterHintCountChangedEvent.Connect(this, &BoosterHintBtn::onCountChanged);
    onCountChanged(game::GlobalGameData::BoosterHintCount());
}

void BoosterHintBtn::EnableBtn(bool enable) {
    lockCounter = std::max(0, lockCounter + (enable ? -1 : 1));
    checkLock();
}

void BoosterHintBtn::checkLock() {
    if (engine::Button* b = btn.Get()) b->SetInteractable(lockCounter <= 0);
}

void BoosterHintBtn::onCountChanged(int newCount) {
    if (engine::Text* t = countText.Get()) t->SetText(std::to_string(newCount));
    if (engine::GameObject* ads = adsPanel.Get()) ads->SetActive(newCount == 0);
    if (engine::GameObject* badge = countBadge.Get()) badge->SetActive(newCount > 0);
}

}  // namespace brenlow::ui
