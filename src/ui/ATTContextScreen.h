#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "ui/BaseScreen.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace brenlow::ui {

/// The context popup before the tracking-permission prompt. This platform has no such prompt: Show
/// answers at once without showing anything, and the tracking manager removes the popup when it is
/// created.
class ATTContextScreen : public BaseScreen {
public:
    /// Goes on to the prompt.
    engine::Ref<engine::Button> nextBtn;

    /// Builds the popup (title, text, "ContinueButton") under `canvas`, inactive.
    static ATTContextScreen* Build(engine::Transform* canvas, const std::string& object);

    /// Keeps the callback and calls it at once; the popup is not shown on this platform.
    void Show(Action onNextClickCallback);
    /// Hides the popup if it is up; `complete` runs once it is hidden (at once when it was not up).
    void HideScreen(Action complete);

protected:
    void setScreenType() override { SetCurrentScreenType(ScreenTypes::Other); }
    void OnScreenCreated() override;

private:
    void onNext();

    Action mOnNextClickCallback;
    engine::EventConnection mNextClick;
};

}  // namespace brenlow::ui
