#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "sdk/mediation/MediationAdFormat.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace sdk {

class MediationLook;

/// The desktop SDK's full-screen ad: over everything the game draws, a creative with the network's
/// name, a visible countdown, a progress bar, a click-through ("AdClickThrough") and a close button
/// ("AdCloseButton"). It runs on real (unscaled) time. The view only reports what the player does;
/// the SDK turns that into its callbacks.
class MediationAdView : public engine::Behaviour {
public:
    /// What the view reports to its SDK.
    struct Handlers {
        std::function<void()> clicked;   ///< the click-through was pressed
        std::function<void()> finished;  ///< the countdown reached its end
        std::function<void()> closed;    ///< the close button was pressed
        std::function<void()> failed;    ///< the display failed (FailDisplay)
    };

    /// Object names scenarios use.
    static constexpr const char* kRootName = "MediationAdView";
    static constexpr const char* kCloseName = "AdCloseButton";
    static constexpr const char* kClickName = "AdClickThrough";
    static constexpr const char* kCountdownName = "AdCountdown";

    /// Builds the view (inactive) on its own overlay canvas.
    static MediationAdView* Build(MediationLook& look);

    /// Shows an ad of `format` from `network` that lasts `seconds`.
    void Open(MediationAdFormat format, const std::string& network, double seconds, Handlers handlers);
    /// Takes the view off the screen without reporting anything.
    void Close();
    /// True while the view is on screen.
    bool IsOpen() const;
    /// The format on screen.
    MediationAdFormat Format() const { return mFormat; }
    /// Seconds left on the countdown (0 once it has ended).
    double RemainingSeconds() const { return mRemaining; }
    /// True once the countdown has ended.
    bool Finished() const { return mFinished; }
    /// The display fails: the view goes and the SDK reports a display failure.
    void FailDisplay();

protected:
    void Awake() override;
    void Update() override;

private:
    void OnCloseClick();
    void OnClickThrough();
    void ShowCountdown();
    void Report(const std::function<void()>& handler) const;

    engine::Ref<engine::Button> mCloseButton;
    engine::Ref<engine::Button> mClickButton;
    engine::Ref<engine::Text> mCountdown;
    engine::Ref<engine::Text> mHeadline;
    engine::Ref<engine::Text> mNetwork;
    engine::Ref<engine::RectTransform> mProgressFill;
    engine::EventConnection mCloseClick;
    engine::EventConnection mClickThrough;

    Handlers mHandlers;
    MediationAdFormat mFormat = MediationAdFormat::Interstitial;
    double mLength = 0;
    double mRemaining = 0;
    int mShownSeconds = -1;
    bool mFinished = false;
};

}  // namespace sdk
