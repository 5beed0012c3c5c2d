#pragma once

#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A UTF-8 label laid out inside its rectangle with a size (in canvas units), alignment and wrapping.
/// It scales with its rectangle: under a scaled parent (a popup's window popping in) it is drawn as
/// its full-size layout scaled down, never re-wrapped at full size into the smaller rectangle.
class Text : public Graphic {
public:
    /// The shown text (UTF-8).
    std::string text;
    /// The font; none uses the default font (SetDefaultFont).
    std::shared_ptr<Font> font;
    /// Size in canvas units (scaled with the canvas into pixels).
    float fontSize = 32;
    /// Where the text sits in its rectangle.
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Wraps at the rectangle's width when true; else one line per line break.
    bool wrap = true;

    /// Sets the text.
    void SetText(std::string value) { text = std::move(value); }

    /// The font of texts that name none (the app sets the interface font at start-up).
    static void SetDefaultFont(std::shared_ptr<Font> defaultFont);
    /// The default font, or null when none was set.
    static const std::shared_ptr<Font>& DefaultFont();

    /// How much the objects between the canvas and this text scale its rectangle (1 at rest, 0 when
    /// collapsed).
    float RectScale(const UIDrawContext& ctx) const;

    void BuildDrawCommands(const UIDrawContext& ctx, DrawList& out) const override;
};

}  // namespace engine
