#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class Sprite;
class Font;

/// How an image fills its rectangle.
enum class DrawImageMode : std::uint8_t { Simple, Sliced, Filled };
/// Fill methods of filled images.
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };
/// Horizontal and vertical text alignment packed as in the UI (upper/middle/lower × left/center/right).
enum class TextAnchor : std::uint8_t { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// One thing to draw, in screen pixels with the origin at the top-left and y down (the game's screen
/// coordinates are bottom-left, y up: y_draw = Screen::Height() - y_screen). Built by world renderers and the UI,
/// drawn by the backend's renderer in list order.
struct DrawCommand {
    enum class Kind : std::uint8_t { Image, Text, Polygon, Polyline, FocusOverlay, Clip, Unclip };
    Kind kind = Kind::Image;
    // The engine object that made the command (its ObjectId packed by OwnerOf), 0 for none. Renderers keep
    // what they know about one object's drawing from frame to frame by it: a picture whose drawn size keeps
    // changing, a line that grows.
    std::uint64_t owner = 0;

    // Image: a sprite mapped onto a quad. `corners` are the quad's four corners in screen pixels
    // (bottom-left, top-left, top-right, bottom-right of the sprite), so rotation and flips are free.
    // Without a sprite the quad is filled with `color` (panels' backgrounds, faders).
    std::shared_ptr<Sprite> sprite;
    Vector2 corners[4] = {};
    Color color;
    DrawImageMode imageMode = DrawImageMode::Simple;
    Vector4 border{0};       // sliced: left, bottom, right, top border in sprite pixels
    float borderScale = 1;   // sliced: screen pixels per sprite border pixel
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;

    // Text: laid out inside `rect` (draw pixels: x, y is the top-left corner), wrapped at its width
    // when `wrap` is set; `fontSize` is in pixels. With a `textScale` other than 1 (a text whose
    // rectangle is scaled, as in a popup popping in) the text is laid out as it is at full size, in
    // `rect` divided by `textScale`, and that layout is drawn scaled into `rect`: it wraps the same at
    // every scale and stays inside its rectangle.
    std::string text;
    std::shared_ptr<Font> font;
    float fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float textScale = 1;
    Rect rect;

    // Polygon: outlines in screen pixels, filled by the even-odd rule with anti-aliased edges.
    // Polyline: `points` with per-point width and colour (interpolated), round joins and caps.
    std::vector<std::vector<Vector2>> paths;
    std::vector<Vector2> points;
    std::vector<float> widths;
    std::vector<Color> colors;

    // FocusOverlay: darkens everything in `rect` except a soft circle at `center` (pixels) of radius
    // `radius` (pixels); `smooth` is the soft edge width in pixels. `color` is the dark colour.
    // The circle is clear inside radius − smooth and fully dark from the radius on (smoothstep).
    //
    // Clip: drawing after it is limited to `rect` (draw pixels, x, y top-left), intersected with any
    // clip already in force; Unclip goes back to the clip before it. Clips nest like a stack.
    Vector2 center{0};
    float radius = 0;
    float smooth = 0;

    /// Back to a default command, keeping the memory of its text and point lists (a frame's list is
    /// rebuilt every frame without touching the heap).
    void Reset();
    /// True when drawing `other` puts exactly the same pixels on the screen as drawing this command:
    /// the same kind and the fields that kind uses (pictures and fonts by identity).
    bool DrawsSameAs(const DrawCommand& other) const;
    /// Packs an object's identity for `owner`.
    static std::uint64_t OwnerOf(std::uint32_t index, std::uint32_t generation) {
        return (static_cast<std::uint64_t>(generation) << 32) | index;
    }
};

}  // namespace engine

#include "engine/render/DrawList.h"
