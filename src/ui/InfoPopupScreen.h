#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "ui/BaseScreen.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace brenlow::ui {

/// A general popup with a title, a description and an OK button.
class InfoPopupScreen : public BaseScreen {
public:
    /// The OK button; hides the popup.
    engine::Ref<engine::Button> okBtn;
    /// The title label.
    engine::Ref<engine::Text> titleText;
    /// The description label.
    engine::Ref<engine::Text> descrText;

    /// Builds the popup (title, text, "OkButton") under `canvas`, inactive.
    static InfoPopupScreen* Build(engine::Transform* canvas, const std::string& object);

    /// Sets the texts and shows the popup; `onHideComplete` runs once it has hidden after OK.
    void Show(const std::string& titletext, const std::string& descriptiontext, Action onHideComplete);
    /// The back action does what OK does.
    bool OnBackAction() override {
        onOk();
        return true;
    }

protected:
    void setScreenType() override { SetCurrentScreenType(ScreenTypes::Other); }
    void OnScreenCreated() override;

private:
    void onOk();

    Action mOnHideComplete;
    engine::EventConnection mOkClick;
};

}  // namespace brenlow::ui
