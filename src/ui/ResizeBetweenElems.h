#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace brenlow::ui {

/// Stretches its rectangle over the room between a panel at the top and a panel at the bottom of the
/// same parent: its lower edge on the bottom panel's upper edge, its upper edge on the top panel's
/// lower edge. The top panel hangs from the top (pivot on its upper edge), the bottom one stands on
/// the bottom (pivot on its lower edge).
class ResizeBetweenElems : public engine::Behaviour {
public:
    /// The panel above.
    engine::Ref<engine::RectTransform> topRT;
    /// The panel below.
    engine::Ref<engine::RectTransform> bottomRT;

    /// Fits the rectangle between the two panels now.
    void Resize();

protected:
    void OnEnable() override { Resize(); }
    void Start() override { Resize(); }

private:
    engine::Ref<engine::RectTransform> mRT;
};

}  // namespace brenlow::ui
