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
    /// Brings the target from showing `shown` (what it got from the last Draw or DrawChanges) to showing
    /// `list`, drawing again only where the two differ; false when there was nothing to draw.
    virtual bool DrawChanges(const DrawList& shown, const DrawList& list) {
        (void)shown;
        Draw(list);
        return true;
    }
    /// True when the target needs drawing again although the list stays the same (a picture drawn from an
    /// approximate raster while its size was changing).
    virtual bool WantsRedraw() const { return false; }
};

}  // namespace engine
