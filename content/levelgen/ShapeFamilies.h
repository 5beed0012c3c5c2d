#pragma once

#include <string>
#include <vector>

#include "content/levelgen/GlyphOutline.h"
#include "content/levelgen/Rng.h"
#include "content/levelgen/Shape.h"

namespace levelgen {

/// The picture families: font glyphs and symbols, silhouettes built from simple parts, and buffered corridors.
class ShapeFamilies {
public:
    /// A glyph picture: its subject name and code point.
    struct GlyphEntry {
        const char* Subject;
        char32_t CodePoint;
        bool Symbol;
    };

    /// Shapes with glyphs read from the given font (may be null: glyph shapes then come out empty).
    explicit ShapeFamilies(const GlyphOutline* font) : mFont(font) {}

    /// The silhouette subjects.
    static const std::vector<std::string>& Silhouettes();
    /// The corridor kinds.
    static const std::vector<std::string>& Corridors();
    /// The glyph pictures (letters, digits, symbols).
    static const std::vector<GlyphEntry>& Glyphs();

    /// A silhouette by subject; empty region for an unknown subject.
    Shape Silhouette(const std::string& subject, const ShapeParams& params) const;
    /// A corridor of the given kind; empty region for an unknown kind.
    Shape Corridor(const std::string& kind, const ShapeParams& params, Rng& rng) const;
    /// A glyph picture.
    Shape Glyph(const GlyphEntry& entry, const ShapeParams& params) const;
    /// One of the tutorial pictures (index 0, 1, 2): wide shapes with an obvious route through their spots.
    Shape Tutorial(int index) const;

    /// The box every picture is fitted into.
    static Bounds PictureBox();

private:
    const GlyphOutline* mFont;
};

}  // namespace levelgen
