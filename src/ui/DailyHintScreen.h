#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "ui/BaseScreen.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace brenlow::ui {

/// The daily free hint popup: its get button hides the popup and runs the stored callback.
class DailyHintScreen : public BaseScreen {
public:
    /// Collects the free hint.
    engine::Ref<engine::Button> getBtn;
    /// Run by the get button once the popup has hidden.
    Action mGetCallback;

    /// Builds the popup (title, glowing bulb, text, "GetButton") under `canvas`, inactive.
    static DailyHintScreen* Build(engine::Transform* canvas, const std::string& object);
    /// Shows the popup; its get button hides it and then runs `onGetCallback`.
    void Show(Action onGetCallback);

protected:
    void setScreenType() override { SetCurrentScreenType(ScreenTypes::Other); }
    void OnScreenCreated() override;

private:
    void onGet();

    engine::EventConnection mGetClick;
};

}  // namespace brenlow::ui
