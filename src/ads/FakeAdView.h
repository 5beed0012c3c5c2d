#pragma once

#include <functional>

#include "ads/AdShowResTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"

namespace engine {
class Button;
}

namespace brenlow::ads {

/// The full-screen placeholder of the fake provider: its complete button ends the ad as Watched, its
/// cancel button as Canceled. The outcome is reported once per show; the view then hides (it is not
/// destroyed, and the provider shows it again for its next ad).
class FakeAdView : public engine::Behaviour {
public:
    /// Closes the ad as cancelled (set in the resource).
    engine::Ref<engine::Button> cancelBtn;
    /// Closes the ad as watched (set in the resource).
    engine::Ref<engine::Button> completeBtn;

    /// Starts showing one ad: the outcome goes to `onShowCompleteResult`, and the view becomes active.
    void Init(std::function<void(AdShowResTypes)> onShowCompleteResult);
    /// An ad is on screen and waits for one of the buttons.
    bool Showing() const { return static_cast<bool>(mOnShowCompleteResult); }

    /// Registers the component type with its fields.
    static void Register();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void onCancel();
    void onComplete();
    void finish(AdShowResTypes result);

    std::function<void(AdShowResTypes)> mOnShowCompleteResult;
    engine::EventConnection mCancelConnection;
    engine::EventConnection mCompleteConnection;
};

}  // namespace brenlow::ads
