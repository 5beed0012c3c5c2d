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
    /// "tutorial", "silhouette", "glyph" (letters, digits and symbols) or "corridor" (plain or branching).
    std::string Family;
    /// Silhouette subject, corridor kind or glyph subject.
    std::string Subject;
    /// For glyph pictures: the list the glyph comes from (also where a glyph too thin gives way to the next).
    const std::vector<ShapeFamilies::GlyphEntry>* GlyphList = nullptr;
    /// Index of the glyph in GlyphList.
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
/// shape, targets, route and hint points, checked by the validator before it is accepted. The first hundred
/// levels follow one plan; later levels another (new pictures first, a slow rise with breathers), so a longer
/// catalogue never changes the levels before it.
class LevelDesigner {
public:
    /// Designer of count levels from a seed; glyph pictures read the given font.
    LevelDesigner(std::uint64_t seed, int count, const GlyphOutline* font);
    /// Recipes point into the designer's own glyph lists, so a designer is not copied.
    LevelDesigner(const LevelDesigner&) = delete;
    /// Not assignable either.
    LevelDesigner& operator=(const LevelDesigner&) = delete;

    /// The recipes of all levels, in level order.
    const std::vector<LevelRecipe>& Recipes() const { return mRecipes; }
    /// Makes level number (from 1); false with a one-line reason when no attempt gives a sound level. Another
    /// variant draws the level afresh from its own random stream (used when variant 0 looks like a rival).
    bool Make(int number, LevelPlan& out, std::string& error, int variant = 0) const;
    /// The earlier levels a level must not look like when it is made: those drawn from the same picture (same
    /// family and subject). None for the first hundred, which stay as they shipped.
    std::vector<int> Rivals(int number) const;
    /// The levels, in order, that must be made to make the given ones: each with its rivals, and theirs.
    std::vector<int> WithRivals(const std::vector<int>& numbers) const;
    /// The scene name of a recipe, e.g. "lvl_007_letter_g".
    static std::string SceneName(const LevelRecipe& recipe);

private:
    bool Attempt(const LevelRecipe& recipe, Rng& rng, LevelPlan& out, std::string& why) const;
    LevelRecipe FirstHundredRecipe(int n, const std::vector<size_t>& glyphOrder) const;
    LevelRecipe LaterRecipe(int n, std::vector<int>& used) const;

    std::uint64_t mSeed;
    ShapeFamilies mShapes;
    std::vector<LevelRecipe> mRecipes;
    // Subjects of the later catalogue: first the ones the first hundred never showed (in a seeded order),
    // then every subject of the family again.
    std::vector<std::string> mFreshSilhouettes, mAllSilhouettes;
    std::vector<ShapeFamilies::GlyphEntry> mFreshLetters, mAllLetters, mFreshSymbols, mAllSymbols;
};

}  // namespace levelgen
