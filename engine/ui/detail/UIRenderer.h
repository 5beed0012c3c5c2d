#pragma once

#include "engine/render/DrawCommand.h"

namespace engine {

class Camera;
class Canvas;

/// Turns canvases into draw commands for the render pipeline: each canvas in hierarchy order, every
/// active graphic whose final alpha is above zero; fully transparent graphics and groups are left out.
class UIRenderer {
public:
    /// The pipeline's canvas collector: the canvases `camera` renders, or the overlays for null.
    static void Collect(const Camera* camera, DrawList& out);
    /// Appends one canvas's commands.
    static void CollectCanvas(const Canvas& canvas, DrawList& out);
};

}  // namespace engine
