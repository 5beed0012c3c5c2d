#pragma once

#include <string>

#include "ui/ClosablePopup.h"

namespace engine {
class Transform;
}

namespace brenlow::ui {

/// The rate-the-game popup: stars and a close button.
class RateGameScreen : public ClosablePopup {
public:
    /// Builds the popup (title, text, five stars, close button) under `canvas`, inactive.
    static RateGameScreen* Build(engine::Transform* canvas, const std::string& object);
};

}  // namespace brenlow::ui
