/*
 * Turns a click on either button into one outcome for the callback handed to Init. The stored
 * callback doubles as the "ad is up" state that Showing reads, so it is emptied before being
 * called, both on a click and on destruction.
 */
#include "ads/FakeAdView.h"

#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"

namespace brenlow::ads {

void FakeAdView::Register() {
    engine::ComponentRegistry::Register<FakeAdView>("FakeAdView")
        .Field("cancelBtn", &FakeAdView::cancelBtn)
        .Field("completeBtn", &FakeAdView::completeBtn);
}

void FakeAdView::Awake() {
    if (engine::Button* cancel = cancelBtn.Get()) mCancelConnection = cancel->onClick.Connect(this, &FakeAdView::onCancel);
    if (engine::Button* complete = completeBtn.Get())
        mCompleteConnection = complete->onClick.Connect(this, &FakeAdView::onComplete);
    // A missing button is logged but does not stop the other one from working.
    if (!cancelBtn.Get() || !completeBtn.Get())
        engine::Log::Error("[FakeAdView] the view lacks its cancel or complete button");
}

void FakeAdView::OnDestroy() {
    // A view that goes while an ad is up must still end the show, or the ad manager would wait for ever.
    std::function<void(AdShowResTypes)> callback = std::move(mOnShowCompleteResult);
    mOnShowCompleteResult = nullptr;
    if (callback) callback(AdShowResTypes::Canceled);
}

void FakeAdView::Init(std::function<void(AdShowResTypes)> onShowCompleteResult) {
    mOnShowCompleteResult = std::move(onShowCompleteResult);
    GetGameObject()->SetActive(true);
}

void FakeAdView::onCancel() { finish(AdShowResTypes::Canceled); }

void FakeAdView::onComplete() { finish(AdShowResTypes::Watched); }

void FakeAdView::finish(AdShowResTypes result) {
    std::function<void(AdShowResTypes)> callback = std::move(mOnShowCompleteResult);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly; a second
    // click then finds no callback and reports nothing.
    mOnShowCompleteResult = nullptr;
    if (callback) callback(result);
    GetGameObject()->SetActive(false);
}

}  // namespace brenlow::ads
