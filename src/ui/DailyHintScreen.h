#pragma once

#include "engine/core/Ref.h"
#include "ui/BaseScreen.h"

namespace engine {
class Button;
}

namespace brenlow::ui {

/// The daily free hint popup: its get button hides the popup and runs the stored callback.
class DailyHintScreen : public BaseScreen {
public:
    /// Collects the free hint.
    engine::Ref<engine::Button> getBtn;
    /// Run by the get button once the popup has hidden.
    Action mGetCallback;

protected:
    void setScreenType() override { SetCurrentScreenType(ScreenTypes::Other); }
    void OnScreenCreated() override;
    void OnScreenDestroyed() override;

private:
    void onGet();
};

}  // namespace brenlow::ui
