#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/DrawCommand.h"

namespace engine {

class Camera;

/// A behaviour drawn in the world by cameras whose culling mask holds its object's layer, in
/// increasing sorting order (ties keep hierarchy order).
class WorldRenderer : public Behaviour {
public:
    /// Lower orders draw first.
    int sortingOrder = 0;

    /// Appends this renderer's draw commands as seen through `camera`; nothing when it is invisible.
    virtual void BuildDrawCommands(const Camera& camera, const Matrix4& worldToDraw, DrawList& out) const = 0;
};

}  // namespace engine
