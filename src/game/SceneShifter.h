#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace brenlow::game {

/// Places a level scene vertically between the top and bottom interface panels.
class SceneShifter : public engine::Behaviour {
public:
    /// The top panel's rectangle.
    engine::Ref<engine::RectTransform> topPanelRT;
    /// The bottom panel's rectangle.
    engine::Ref<engine::RectTransform> bottomPanelRT;

    /// Sets `sceneTr`'s local position to (0, ((hB + aB) − (hT − aT)) × 0.5, 0) from the panels'
    /// heights h and anchored vertical positions a; `sceneSizes` is not used.
    void UpdateScenePos(engine::Vector2 sceneSizes, engine::Transform* sceneTr) const;
};

}  // namespace brenlow::game
