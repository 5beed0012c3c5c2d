#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

/// Darkens its whole rectangle (usually the screen) in `color` except a soft-edged circular hole,
/// driven by its material: "_Position" (x, y: the hole's centre in centred coordinates, −1..1 across
/// the rectangle, 0 at its middle), "_Radius" and "_SmoothStep" (in units of 1/13 of the rectangle's
/// height — width × "_Aspect" when an aspect is set — so Radius × height / 13 is the hole's radius in
/// pixels) and "_Aspect" (height / width). Without a material it makes one of its own when it awakes.
class FocusOverlay : public Graphic {
public:
    /// Hole centre, radius and edge softness in draw pixels for a rectangle of `rect` (top-left origin).
    struct Spot {
        Vector2 center{0, 0};
        float radius = 0;
        float smooth = 0;
    };
    /// The spot the material describes over a draw rectangle.
    Spot SpotFor(const Rect& drawRect) const;

    /// Dark by default.
    FocusOverlay() { color = {0, 0, 0, 0.7f}; }

    /// The darkened part catches the pointer; the hole lets it through to what the spot shows.
    bool HitTest(Vector2 screenPoint) const override;

    void BuildDrawCommands(const UIDrawContext& ctx, DrawList& out) const override;

protected:
    void Awake() override;
};

}  // namespace engine
