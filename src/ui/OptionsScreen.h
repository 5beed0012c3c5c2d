#pragma once

#include <string>

#include "ui/ClosablePopup.h"

namespace engine {
class Transform;
}

namespace brenlow::ui {

/// The settings popup: sound, music and vibration switches and a close button.
class OptionsScreen : public ClosablePopup {
public:
    /// Builds the popup (title, three switches with their captions, close button) under `canvas`, inactive.
    static OptionsScreen* Build(engine::Transform* canvas, const std::string& object);
};

}  // namespace brenlow::ui
