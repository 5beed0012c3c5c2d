#pragma once

#include "engine/math/Color.h"
#include "engine/render/DrawCommand.h"

namespace engine {

/// Draws draw lists onto a backend's target (a window or an offscreen surface).
class Renderer {
public:
    virtual ~Renderer() = default;
    /// Fills the whole target with one colour (letterbox bars, start of a frame).
    virtual void Clear(Color color) = 0;
    /// Draws the commands in order.
    virtual void Draw(const DrawList& list) = 0;
};

}  // namespace engine
