#pragma once

#include <string>

#include "content/levelgen/Polygon.h"

namespace levelgen {

/// Outlines of font glyphs as regions, read with FreeType with curves flattened into short chords.
class GlyphOutline {
public:
    /// No font loaded yet.
    GlyphOutline();
    /// Releases the font.
    ~GlyphOutline();
    GlyphOutline(const GlyphOutline&) = delete;
    GlyphOutline& operator=(const GlyphOutline&) = delete;

    /// Opens a font file; false with a one-line reason in error when it cannot.
    bool Load(const std::string& path, std::string& error);
    /// True when the font has a glyph for the code point.
    bool Has(char32_t codePoint) const;
    /// The glyph's filled area in font units (y up), or the empty region when it has none.
    Polygon Outline(char32_t codePoint) const;

    /// The font the tools use: the packaged copy if present, else the system copy; empty when neither exists.
    static std::string DefaultFontPath();

private:
    struct Impl;
    Impl* mImpl;
};

}  // namespace levelgen
