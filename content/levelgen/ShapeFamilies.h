#pragma once

#include <string>
#include <vector>

#include "content/levelgen/GlyphOutline.h"
#include "content/levelgen/Rng.h"
#include "content/levelgen/Shape.h"

namespace levelgen {

/// The picture families: font glyphs and symbols, silhouettes built from simple parts, and buffered corridors
/// (plain ones and ones with branches and dead ends).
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

    /// The silhouette subjects of the first hundred levels.
    static const std::vector<std::string>& Silhouettes();
    /// The silhouette subjects added for the later catalogue.
    static const std::vector<std::string>& LaterSilhouettes();
    /// The corridor kinds of the first hundred levels.
    static const std::vector<std::string>& Corridors();
    /// The corridor kinds with branches and dead ends, added for the later catalogue.
    static const std::vector<std::string>& BranchingKinds();
    /// The glyph pictures of the first hundred levels (letters, digits, symbols).
    static const std::vector<GlyphEntry>& Glyphs();
    /// The letters added for the later catalogue: Greek, Cyrillic, more Latin letters and digits.
    static const std::vector<GlyphEntry>& LaterLetters();
    /// The symbols added for the later catalogue.
    static const std::vector<GlyphEntry>& LaterSymbols();

    /// A silhouette by subject; empty region for an unknown subject.
    Shape Silhouette(const std::string& subject, const ShapeParams& params) const;
    /// A corridor of the given kind; empty region for an unknown kind.
    Shape Corridor(const std::string& kind, const ShapeParams& params, Rng& rng) const;
    /// A glyph picture.
    Shape Glyph(const GlyphEntry& entry, const ShapeParams& params) const;
    /// One of the tutorial pictures (index 0, 1, 2): wide shapes with an obvious route through their spots.
    Shape Tutorial(int index) const;

    /// The shape turned about the picture's centre (degrees, counter-clockwise) after its width was scaled by
    /// squash, fitted to the picture box again; its spots move with it. Used when a picture comes back.
    static Shape Reshaped(const Shape& shape, double turnDegrees, double squash);

    /// The box every picture is fitted into.
    static Bounds PictureBox();

private:
    const GlyphOutline* mFont;
};

}  // namespace levelgen
