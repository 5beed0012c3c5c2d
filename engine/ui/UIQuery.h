#pragma once

#include <optional>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class GameObject;

/// Questions a scenario driver or a test asks about the interface as the player sees it. Screen
/// points are pixels with the origin at the bottom-left (as pointer positions are).
class UIQuery {
public:
    /// Centre of the object's rectangle on screen; none when it has no rect transform.
    static std::optional<Vector2> ScreenCenterOf(const GameObject* go);
    /// The object's rectangle on screen (axis-aligned bounds); none without a rect transform.
    static std::optional<Rect> ScreenRectOf(const GameObject* go);
    /// Active under an enabled canvas, not faded out (groups × its own graphic's alpha > 0), with
    /// some of its rectangle on screen and inside its masks.
    static bool IsVisible(const GameObject* go);
    /// The first active object with this name that is visible, or null.
    static GameObject* FindVisible(const std::string& name);
    /// The object whose graphic the pointer would hit at a screen point, or null.
    static GameObject* ObjectAt(Vector2 screenPoint);
    /// True when a press at the object's centre would reach it (the hit is it or one of its children).
    static bool IsReachable(const GameObject* go);
};

}  // namespace engine
