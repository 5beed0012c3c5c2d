#pragma once

#include "engine/core/Ref.h"
#include "ui/BaseScreen.h"

namespace engine {
class Button;
}

namespace brenlow::ui {

/// The popup telling the player that the next level needs a download and a connection.
class NeedLoadLevelScreen : public BaseScreen {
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
