/*
 * Returns a draw command to its default state and decides whether two commands draw the same
 * thing.
 */
#include "engine/render/DrawCommand.h"

namespace engine {

// Clears the fields of all kinds, not just the current one, so a reused command carries nothing
// over; a new field must be reset here too.
void DrawCommand::Reset() {
    kind = Kind::Image;
    owner = 0;
    sprite.reset();
    for (Vector2& c : corners) c = Vector2(0);
    color = Color{};
    imageMode = DrawImageMode::Simple;
    border = Vector4(0);
    borderScale = 1;
    fillMethod = FillMethod::Horizontal;
    fillAmount = 1;
    fillOrigin = 0;
    fillClockwise = true;
    text.clear();
    font.reset();
    fontSize = 32;
    alignment = TextAnchor::UpperLeft;
    wrap = true;
    textScale = 1;
    rect = Rect{};
    paths.clear();
    points.clear();
    widths.clear();
    colors.clear();
    center = Vector2(0);
    radius = 0;
    smooth = 0;
}

// Compares only what the shared kind uses, so leftovers in other fields don't count. The owner is
// left out: commands with different owners can still match.
bool DrawCommand::DrawsSameAs(const DrawCommand& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case Kind::Image: {
            if (sprite != o.sprite || color != o.color || imageMode != o.imageMode) return false;
            for (int i = 0; i < 4; ++i) {
                if (corners[i] != o.corners[i]) return false;
            }
            // Border values matter only when sliced: two Simple images that differ just in border
            // compare equal.
            if (imageMode == DrawImageMode::Sliced && (border != o.border || borderScale != o.borderScale)) return false;
            if (imageMode == DrawImageMode::Filled &&
                (fillMethod != o.fillMethod || fillAmount != o.fillAmount || fillOrigin != o.fillOrigin ||
                 fillClockwise != o.fillClockwise)) {
                return false;
            }
            return true;
        }
        case Kind::Text:
            return text == o.text && font == o.font && fontSize == o.fontSize && alignment == o.alignment && wrap == o.wrap &&
                   textScale == o.textScale && rect == o.rect && color == o.color;
        case Kind::Polygon:
            return color == o.color && paths == o.paths;
        case Kind::Polyline:
            return color == o.color && points == o.points && widths == o.widths && colors == o.colors;
        case Kind::FocusOverlay:
            return color == o.color && rect == o.rect && center == o.center && radius == o.radius && smooth == o.smooth;
        case Kind::Clip:
            return rect == o.rect;
        case Kind::Unclip:
            return true;
    }
    // Reached only when kind matches no case above; a newly added kind therefore compares as
    // different until it gets its own case.
    return false;
}

}  // namespace engine
