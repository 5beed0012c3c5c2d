#pragma once

#include "engine/core/Ref.h"
#include "ui/BaseScreen.h"

namespace engine {
class Button;
}

namespace brenlow::ui {

/// The rate-the-game popup: stars and a close button.
class RateGameScreen : public BaseScreen {
public:
    /// Closes the popup.
    engine::Ref<engine::Button> closeBtn;

    /// Shows the popup through the popup stack.
    void Show(Action complete) { showScreen(std::move(complete)); }
    /// Hides the popup.
    void Hide(Action complete) { hideScreen(std::move(complete)); }

protected:
    void setScreenType() override { SetCurrentScreenType(ScreenTypes::Other); }
    void OnScreenCreated() override;
    void OnScreenDestroyed() override;

private:
    void onClose() { hideScreen(nullptr); }
};

}  // namespace brenlow::ui
