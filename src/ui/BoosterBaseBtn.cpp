/*
 * Keeps a lock count per holder and lets the button be clicked only when the counts add up to
 * zero. EnableBtn changes one holder's count, rebuilds the total and applies it through checkLock,
 * while onCountChanged separately switches the badges.
 */
#include "ui/BoosterBaseBtn.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/InternetChecker.h"

namespace brenlow::ui {

void BoosterBaseBtn::Start() {
    services::InternetChecker::RegisterBoosterButton(this);
    checkLock();
}

void BoosterBaseBtn::OnDestroy() { services::InternetChecker::UnregisterBoosterButton(this); }

engine::Event<>* BoosterBaseBtn::OnClick() {
    engine::Button* b = btn.Get();
    return b ? &b->onClick : nullptr;
}

void BoosterBaseBtn::EnableBtn(bool enable, LockHolder holder) {
    int& held = mLocks[static_cast<std::size_t>(holder)];
    if (enable) {
        // Example: Level holds 1 and Network 0; a Network release returns here and the total stays
        // 1.
        if (held == 0) return;
        --held;
    } else {
        ++held;
    }
    lockCounter = 0;
    for (const int n : mLocks) lockCounter += n;
    checkLock();
}

void BoosterBaseBtn::checkLock() {
    if (engine::Button* b = btn.Get()) b->SetInteractable(lockCounter <= 0);
}

void BoosterBaseBtn::onCountChanged(int newCount) {
    if (engine::Text* t = countText.Get()) {
        t->SetText(std::to_string(newCount));
        t->GetGameObject()->SetActive(newCount > 0);
    }
    if (engine::GameObject* badge = countBadge.Get()) badge->SetActive(newCount > 0);
    if (engine::GameObject* ads = adsPanel.Get()) ads->SetActive(newCount == 0);
}

}  // namespace brenlow::ui
