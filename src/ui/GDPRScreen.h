#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "services/IConsentPopup.h"
#include "ui/BaseScreen.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace brenlow::ui {

/// The privacy consent popup: a title, a text, the terms and privacy-policy links (both open the
/// privacy-policy page of the build settings) and one accept button, "OkButton". It has no refuse
/// button: it ends only by acceptance.
class GDPRScreen : public BaseScreen, public services::IConsentPopup {
public:
    /// Opens the privacy-policy page.
    engine::Ref<engine::Button> termsBtn;
    /// Opens the privacy-policy page.
    engine::Ref<engine::Button> privacyBtn;
    /// Accepts and hides the popup.
    engine::Ref<engine::Button> yesBtn;

    /// Builds the popup under `canvas`, inactive.
    static GDPRScreen* Build(engine::Transform* canvas, const std::string& object);
    /// The privacy-policy page: the build settings' privacy site with "/policy".
    static std::string PolicyAddress();

    void BringToFront(std::function<void()> done) override;
    void Show(std::function<void(bool accepted)> onHideCallback) override;

protected:
    void setScreenType() override { SetCurrentScreenType(ScreenTypes::Other); }
    void OnScreenCreated() override;

private:
    void onPolicy();
    void onYes();
    void hide();

    bool mIsAccepted = false;
    bool mHiding = false;
    std::function<void(bool)> mHideCallback;
    engine::EventConnection mTermsClick;
    engine::EventConnection mPrivacyClick;
    engine::EventConnection mYesClick;
};

}  // namespace brenlow::ui
