#pragma once

#include <vector>

#include "engine/ui/detail/UIWalkItem.h"

namespace engine {

class Canvas;
class GameObject;

/// Walks a canvas's active objects in hierarchy order (an object's graphics before its children),
/// folding canvas groups and masks into each graphic's state.
class UIWalk {
public:
    /// Appends the canvas's steps. With `forDrawing` subtrees under a group of alpha 0 are skipped.
    static void Collect(const Canvas& canvas, bool forDrawing, std::vector<UIWalkItem>& out);
};

}  // namespace engine
