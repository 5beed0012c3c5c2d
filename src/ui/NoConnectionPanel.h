#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace brenlow::services {
class InternetChecker;
}

namespace brenlow::ui {

/// The sliding no-connection panel: a white rounded card under the top panel with the no-connection
/// icon and one line of body text. The connectivity watch slides it in and out.
class NoConnectionPanel : public engine::Behaviour {
public:
    /// The card's height on the reference canvas (two lines of body text with padding).
    static constexpr float kHeight = 176;

    /// The card's label.
    engine::Ref<engine::Text> text;

    /// Builds the card at its shown place under `canvas`, inactive; the watch moves it to its hidden
    /// place when it wakes.
    static NoConnectionPanel* Build(engine::Transform* canvas, const std::string& object);
    /// Hands the card to `checker` (before the checker wakes).
    void AttachTo(services::InternetChecker& checker);
};

}  // namespace brenlow::ui
