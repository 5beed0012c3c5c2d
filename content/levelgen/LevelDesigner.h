#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/levelgen/GlyphOutline.h"
#include "content/levelgen/LevelPlan.h"
#include "content/levelgen/ShapeFamilies.h"

namespace levelgen {

/// What the catalogue asks of one level before it is made.
struct LevelRecipe {
    /// Level number from 1.
    int Number = 0;
    /// "tutorial", "silhouette", "glyph" (letters, digits and symbols) or "corridor".
    std::string Family;
    /// Silhouette subject or corridor kind; for glyphs the index into ShapeFamilies::Glyphs().
    std::string Subject;
    /// Index of the glyph, for the glyph family.
    size_t GlyphIndex = 0;
    /// How many targets to aim for.
    int Targets = 1;
    /// Shape parameters (width, complexity, mirroring).
    ShapeParams Params;
    /// A tutorial level.
    bool Tutorial = false;
    /// An easy level between harder ones.
    bool Breather = false;
};

/// Lays out the catalogue (which family, subject and difficulty each level gets) and makes each level:
/// shape, targets, route and hint points, checked by the validator before it is accepted.
class LevelDesigner {
public:
    /// Designer of count levels from a seed; glyph pictures read the given font.
    LevelDesigner(std::uint64_t seed, int count, const GlyphOutline* font);

    /// The recipes of all levels, in level order.
    const std::vector<LevelRecipe>& Recipes() const { return mRecipes; }
    /// Makes level number (from 1); false with a one-line reason when no attempt gives a sound level.
    bool Make(int number, LevelPlan& out, std::string& error) const;
    /// The scene name of a recipe, e.g. "lvl_007_letter_g".
    static std::string SceneName(const LevelRecipe& recipe);

private:
    bool Attempt(const LevelRecipe& recipe, Rng& rng, LevelPlan& out, std::string& why) const;

    std::uint64_t mSeed;
    ShapeFamilies mShapes;
    std::vector<LevelRecipe> mRecipes;
};

}  // namespace levelgen
