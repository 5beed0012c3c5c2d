#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/DrawCommand.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;

/// What a graphic needs to know to turn itself into draw commands.
struct UIDrawContext {
    /// Product of the alphas of the canvas groups above the graphic.
    float groupAlpha = 1;
    /// Screen pixels per canvas unit (the canvas scale factor).
    float scale = 1;
    /// Height of the screen in pixels, to flip bottom-left screen points into top-left draw points.
    float screenHeight = 0;
    /// Screen area in bottom-left pixels; graphics wholly outside it are not drawn.
    Rect screen;
};

/// Base of everything a canvas draws: a colour, whether it catches the pointer, an optional material.
/// The colour a graphic is drawn with is `color` × the tint its selectable sets × the canvas groups' alpha.
class Graphic : public Behaviour {
public:
    /// The graphic's colour (its alpha fades it).
    Color color{1, 1, 1, 1};
    /// True when the pointer can hit this graphic.
    bool raycastTarget = true;
    /// Optional material whose parameters some graphics read; shared unless cloned.
    std::shared_ptr<Material> material;

    /// The rect transform this graphic fills (null if its object has a plain transform).
    RectTransform* GetRectTransform() const;
    /// The nearest enabled canvas above (or on) this object, or null.
    Canvas* GetCanvas() const;
    /// The tint a selectable's colour transition applies on top of `color`.
    Color Tint() const { return mTint; }
    /// Sets the transition tint.
    void SetTint(Color tint) { mTint = tint; }
    /// `color` × tint, with the groups' alpha folded in.
    Color FinalColor(float groupAlpha) const;
    /// Sets only the alpha of `color`.
    void SetAlpha(float alpha) { color.a = alpha; }

    /// True when a screen point (bottom-left pixels) hits the graphic's rectangle.
    virtual bool HitTest(Vector2 screenPoint) const;
    /// Appends this graphic's draw commands; called only when its final alpha is above zero.
    virtual void BuildDrawCommands(const UIDrawContext& ctx, DrawList& out) const = 0;

    /// The four corners of the rectangle in draw pixels (top-left origin): bottom-left, top-left,
    /// top-right, bottom-right.
    void DrawCorners(const UIDrawContext& ctx, Vector2 out[4]) const;
    /// The axis-aligned rectangle in draw pixels (top-left origin).
    Rect DrawRect(const UIDrawContext& ctx) const;

private:
    Color mTint{1, 1, 1, 1};
};

}  // namespace engine
