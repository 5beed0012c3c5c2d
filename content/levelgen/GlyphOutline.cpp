/*
 * Turns a character of a font into a polygon. Load opens a face; Outline looks the character up,
 * loads its unscaled outline and has FreeType walk it through the four callbacks, which gather
 * rings in a Walker for Polygon::FromPaths. Has and Outline share the one face under a lock. Load
 * takes no lock, so it must finish before other threads start asking.
 */
#include "content/levelgen/GlyphOutline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <filesystem>
#include <mutex>

namespace levelgen {

struct GlyphOutline::Impl {
    // Started by the first Load and kept until destruction, so later fonts reuse it.
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    // A FreeType face is not safe to use from several threads at once.
    std::mutex Lock;
};

namespace {

// Outline walker state: the rings collected so far and the flattening step count per curve.
struct Walker {
    std::vector<Path> Rings;
    // End of the last segment; the curve callbacks are not given their start point and take it
    // from here.
    Vec2 Pen;
    static constexpr int Steps = 10;
};

Vec2 ToVec(const FT_Vector* v) { return {static_cast<double>(v->x), static_cast<double>(v->y)}; }

// Opens a new ring. The other callbacks append to Rings.back(), so they rely on FreeType starting
// each contour with this call.
int MoveTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<Walker*>(user);
    w->Rings.emplace_back();
    w->Pen = ToVec(to);
    w->Rings.back().push_back(w->Pen);
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<Walker*>(user);
    w->Pen = ToVec(to);
    w->Rings.back().push_back(w->Pen);
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<Walker*>(user);
    Vec2 p0 = w->Pen, p1 = ToVec(control), p2 = ToVec(to);
    for (int i = 1; i <= Walker::Steps; ++i) {
        double t = static_cast<double>(i) / Walker::Steps, u = 1.0 - t;
        // Quadratic Bezier weights, e.g. 0.25, 0.5 and 0.25 at i = 5. The loop starts at 1 because
        // the pen point is already in the ring, and i = 10 lands exactly on p2.
        w->Rings.back().push_back(p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t));
    }
    w->Pen = p2;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<Walker*>(user);
    Vec2 p0 = w->Pen, p1 = ToVec(c1), p2 = ToVec(c2), p3 = ToVec(to);
    for (int i = 1; i <= Walker::Steps; ++i) {
        double t = static_cast<double>(i) / Walker::Steps, u = 1.0 - t;
        w->Rings.back().push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
    w->Pen = p3;
    return 0;
}

}  // namespace

GlyphOutline::GlyphOutline() : mImpl(new Impl) {}

GlyphOutline::~GlyphOutline() {
    // The face belongs to the library, so it is released first.
    if (mImpl->Face) FT_Done_Face(mImpl->Face);
    if (mImpl->Library) FT_Done_FreeType(mImpl->Library);
    delete mImpl;
}

bool GlyphOutline::Load(const std::string& path, std::string& error) {
    if (!mImpl->Library && FT_Init_FreeType(&mImpl->Library) != 0) {
        error = "FreeType could not start";
        return false;
    }
    // The old face is closed before the new one is tried, so a failed Load leaves no font open
    // rather than the previous one.
    if (mImpl->Face) {
        FT_Done_Face(mImpl->Face);
        mImpl->Face = nullptr;
    }
    if (FT_New_Face(mImpl->Library, path.c_str(), 0, &mImpl->Face) != 0) {
        mImpl->Face = nullptr;
        error = "cannot open font " + path;
        return false;
    }
    return true;
}

bool GlyphOutline::Has(char32_t codePoint) const {
    std::lock_guard<std::mutex> guard(mImpl->Lock);
    return mImpl->Face && FT_Get_Char_Index(mImpl->Face, static_cast<FT_ULong>(codePoint)) != 0;
}

Polygon GlyphOutline::Outline(char32_t codePoint) const {
    std::lock_guard<std::mutex> guard(mImpl->Lock);
    if (!mImpl->Face) return {};
    FT_UInt index = FT_Get_Char_Index(mImpl->Face, static_cast<FT_ULong>(codePoint));
    // FreeType returns index 0 for a character the font lacks.
    if (index == 0) return {};
    if (FT_Load_Glyph(mImpl->Face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return {};
    // The slot belongs to the face and the next glyph load overwrites it, so the lock is held
    // until the outline has been walked.
    FT_GlyphSlot slot = mImpl->Face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return {};
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    Walker walker;
    if (FT_Outline_Decompose(&slot->outline, &funcs, &walker) != 0) return {};
    // TrueType contours wind in opposite directions for holes; the non-zero rule keeps overlapping parts filled.
    return Polygon::FromPaths(walker.Rings, true);
}

std::string GlyphOutline::DefaultFontPath() {
    namespace fs = std::filesystem;
    const char* candidates[] = {
        "assets/fonts/DejaVuSans-Bold.ttf",
        QUARROW_CONTENT_SOURCE_DIR "/assets/fonts/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    };
    std::error_code ec;
    for (const char* c : candidates) {
        // The first existing file wins. The error_code overload makes an unreadable path count as
        // absent instead of throwing.
        if (fs::is_regular_file(c, ec)) return c;
    }
    return {};
}

}  // namespace levelgen
