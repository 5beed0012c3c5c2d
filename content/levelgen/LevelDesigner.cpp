/*
 * Plans a whole catalogue up front and then draws single levels on demand. The constructor fixes
 * the glyph order, sorts subjects into fresh and complete lists, and only then builds the recipes,
 * which index into those lists. Make copies a recipe and runs Attempt on it repeatedly, keeping
 * the best draft; Attempt goes from shape through shrunken regions, targets and route to a
 * validated plan. Make draws from a stream derived from the seed, level number and variant, so a
 * level comes out the same whichever others are made.
 */
#include "content/levelgen/LevelDesigner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "content/levelgen/LevelMetrics.h"
#include "content/levelgen/Palette.h"
#include "content/levelgen/RoutePlanner.h"
#include "content/levelgen/TargetNameRule.h"
#include "content/levelgen/TargetPlacer.h"

namespace levelgen {
namespace {

// Snaps ring corners to one decimal, e.g. 12.34 to 12.3, the same grid Round1 uses for targets and
// hints.
std::vector<Path> Rounded(const Polygon& p) {
    std::vector<Path> rings = p.Paths();
    for (Path& r : rings) {
        for (Vec2& v : r) v = {std::round(v.x * 10.0) / 10.0, std::round(v.y * 10.0) / 10.0};
    }
    return rings;
}

Vec2 Round1(Vec2 v) { return {std::round(v.x * 10.0) / 10.0, std::round(v.y * 10.0) / 10.0}; }

}  // namespace

LevelDesigner::LevelDesigner(std::uint64_t seed, int count, const GlyphOutline* font) : mSeed(seed), mShapes(font) {
    const size_t glyphCount = ShapeFamilies::Glyphs().size();
    // Glyphs come in a seeded order so that letters, digits and symbols mix.
    std::vector<size_t> glyphOrder(glyphCount);
    for (size_t i = 0; i < glyphCount; ++i) glyphOrder[i] = i;
    Rng order(Rng::Derive(seed, 0));
    // Fisher-Yates shuffle: position i - 1 swaps with a random one at or below it. Changing the
    // number of draws here would reorder the glyphs of the whole catalogue.
    for (size_t i = glyphCount; i > 1; --i) std::swap(glyphOrder[i - 1], glyphOrder[static_cast<size_t>(order.Int(0, static_cast<int>(i) - 1))]);

    // The subjects of the later catalogue: what the first hundred did not show comes first.
    std::vector<char> shownGlyph(glyphCount, 0);
    // Runs over the full range even when count is smaller, so the fresh lists, and with them the
    // later levels, do not depend on count.
    for (int n = 4; n <= 100; ++n) {
        const LevelRecipe r = FirstHundredRecipe(n, glyphOrder);
        if (r.Family == "glyph") shownGlyph[r.GlyphIndex] = 1;
    }
    for (size_t i = 0; i < glyphCount; ++i) {
        const ShapeFamilies::GlyphEntry& g = ShapeFamilies::Glyphs()[i];
        (g.Symbol ? mAllSymbols : mAllLetters).push_back(g);
        if (!shownGlyph[i]) (g.Symbol ? mFreshSymbols : mFreshLetters).push_back(g);
    }
    for (const auto& g : ShapeFamilies::LaterLetters()) mFreshLetters.push_back(g), mAllLetters.push_back(g);
    for (const auto& g : ShapeFamilies::LaterSymbols()) mFreshSymbols.push_back(g), mAllSymbols.push_back(g);
    mFreshSilhouettes = ShapeFamilies::LaterSilhouettes();
    mAllSilhouettes = ShapeFamilies::Silhouettes();
    // Copied before the shuffle below, so the complete list keeps its listed order while the fresh
    // one is mixed.
    mAllSilhouettes.insert(mAllSilhouettes.end(), mFreshSilhouettes.begin(), mFreshSilhouettes.end());
    auto shuffle = [&](auto& list, std::uint64_t stream) {
        Rng r(Rng::Derive(seed, stream));
        for (size_t i = list.size(); i > 1; --i) std::swap(list[i - 1], list[static_cast<size_t>(r.Int(0, static_cast<int>(i) - 1))]);
    };
    // Each list has its own stream, so a change in the length of one does not disturb the order of
    // the others.
    shuffle(mFreshSilhouettes, 200001);
    shuffle(mFreshLetters, 200002);
    shuffle(mFreshSymbols, 200003);

    // One counter per Slot. LaterRecipe advances it, so the later recipes must be built in
    // ascending order, each exactly once.
    std::vector<int> used(5, 0);
    for (int n = 1; n <= count; ++n) mRecipes.push_back(n <= 100 ? FirstHundredRecipe(n, glyphOrder) : LaterRecipe(n, used));
}

// Depends only on n, the seed and the glyph order, which lets the constructor call it once to find
// the shown glyphs and again to build the recipes.
LevelRecipe LevelDesigner::FirstHundredRecipe(int n, const std::vector<size_t>& glyphOrder) const {
    const auto& silhouettes = ShapeFamilies::Silhouettes();
    const auto& corridors = ShapeFamilies::Corridors();
    const size_t glyphCount = ShapeFamilies::Glyphs().size();
    LevelRecipe r;
    r.Number = n;
    if (n <= 3) {
        r.Family = "tutorial";
        r.Targets = n;
        r.Tutorial = true;
        r.Subject = mShapes.Tutorial(n - 1).Subject;
        return r;
    }
    int k = n - 4;
    // Progress from 0 at level 4 to 1 at level 100.
    double t = std::clamp((n - 4) / 96.0, 0.0, 1.0);
    Rng jitter(Rng::Derive(mSeed, 1000 + static_cast<std::uint64_t>(n)));
    r.Breather = n % 7 == 0;
    if (r.Breather) {
        r.Targets = t > 0.5 ? 3 : 2;
        r.Params.Width = 96;
        r.Params.Complexity = 0;
    } else {
        // Level 52 has t = 0.5, which gives about 5.8 before the jitter and so 5 or 6 targets; its
        // width is 70 and its complexity 2. The exponent below 1 makes the count rise faster early
        // on.
        r.Targets = std::clamp(static_cast<int>(std::lround(2.0 + 6.8 * std::pow(t, 0.85) + jitter.Range(-0.6, 0.6))), 2,
                               LevelMetrics::MaxTargets);
        r.Params.Width = 88.0 - 36.0 * t;
        r.Params.Complexity = std::min(3, static_cast<int>(t * 4.0));
    }
    // Levels go in threes that share i: 4, 5 and 6 are the first silhouette, glyph and corridor,
    // and 7, 8 and 9 the second of each.
    size_t i = static_cast<size_t>(k / 3);
    switch (k % 3) {
        case 0:
            r.Family = "silhouette";
            r.Subject = silhouettes[i % silhouettes.size()];
            // The second pass through the subjects is mirrored, the third plain again, and so on.
            r.Params.Mirror = (i / silhouettes.size()) % 2 == 1;
            break;
        case 1:
            r.Family = "glyph";
            r.GlyphList = &ShapeFamilies::Glyphs();
            r.GlyphIndex = glyphOrder[i % glyphCount];
            r.Subject = ShapeFamilies::Glyphs()[r.GlyphIndex].Subject;
            r.Params.Mirror = false;
            break;
        default:
            r.Family = "corridor";
            r.Subject = corridors[i % corridors.size()];
            r.Params.Mirror = (i / corridors.size()) % 2 == 1;
            break;
    }
    return r;
}

// Picks the family from a repeating pattern of twenty and the subject from how often that slot has
// come up, which it counts in used. Valid for n from 101 up, since the pattern is indexed by n -
// 101.
LevelRecipe LevelDesigner::LaterRecipe(int n, std::vector<int>& used) const {
    // Family slots, twenty at a time: per twenty levels 3 silhouettes, 6 letters, 3 symbols, 4 plain corridors
    // and 4 corridors with branches, never two of a kind in a row.
    enum Slot { Silhouette, Letter, Symbol, Corridor, Branching };
    static constexpr Slot kSlots[20] = {Silhouette, Letter, Branching, Corridor, Symbol, Letter,    Corridor,
                                        Branching,  Letter, Symbol,    Silhouette, Letter, Branching, Corridor,
                                        Letter,     Symbol, Silhouette, Corridor, Branching, Letter};
    LevelRecipe r;
    r.Number = n;
    r.Params.Vary = true;
    // A slow rise over the next two hundred levels (then level), breathers on every seventh level, and the
    // first levels of every block of fifty easing in.
    const double u = std::clamp((n - 100) / 200.0, 0.0, 1.0);
    Rng jitter(Rng::Derive(mSeed, 1000 + static_cast<std::uint64_t>(n)));
    r.Breather = n % 7 == 0;
    // True for levels 101 to 103, 151 to 153 and so on; they get 1.5 fewer targets before rounding
    // and 6 more width.
    const bool easeIn = (n - 1) % 50 < 3;
    if (r.Breather) {
        r.Targets = u > 0.5 ? 4 : 3;
        r.Params.Width = 90;
        r.Params.Complexity = 1;
    } else {
        // Level 200 has u = 0.5, which gives about 8.5 before the jitter and so 8 or 9 targets,
        // unless MaxTargets is lower.
        const double targets = 7.6 + 1.6 * std::pow(u, 0.8) + jitter.Range(-0.7, 0.7) - (easeIn ? 1.5 : 0.0);
        r.Targets = std::clamp(static_cast<int>(std::lround(targets)), 3, LevelMetrics::MaxTargets);
        r.Params.Width = 58.0 - 6.0 * u + (easeIn ? 6.0 : 0.0);
        // Complexity is 2 at first, 3 from level 170 and 4 from level 240.
        r.Params.Complexity = 2 + (u >= 0.35 ? 1 : 0) + (u >= 0.7 ? 1 : 0);
    }
    const Slot slot = kSlots[(n - 101) % 20];
    const size_t j = static_cast<size_t>(used[slot]++);
    // The j-th pick of a family: a fresh subject while there are any, then the whole family round and round
    // (every other round mirrored where a mirror image still reads as the same thing).
    auto pick = [&](size_t fresh, size_t all, size_t& index, bool& again) {
        // With 5 fresh subjects and 20 in all, j = 7 repeats index 2 mirrored and j = 27 repeats
        // index 2 unmirrored. Fresh subjects are not mirrored.
        again = j >= fresh;
        index = again ? (j - fresh) % all : j;
        return again && ((j - fresh) / all) % 2 == 0;
    };
    size_t index = 0;
    bool again = false;
    // A picture shown in both orientations before comes back turned and a little narrower.
    auto turnFor = [&](size_t round) {
        if (round < 2) return;
        // Round 2 turns by +14 and squashes to 0.84, round 3 turns by -20 at full width, round 4
        // turns by +26 at 0.92. The turn size repeats every four rounds and the squash every
        // three.
        r.Params.Turn = (round % 2 == 0 ? 1.0 : -1.0) * (14.0 + 6.0 * static_cast<double>((round - 2) % 4));
        r.Params.Squash = 1.0 - 0.08 * static_cast<double>(round % 3);
    };
    switch (slot) {
        case Silhouette: {
            r.Family = "silhouette";
            r.Params.Mirror = pick(mFreshSilhouettes.size(), mAllSilhouettes.size(), index, again);
            r.Subject = again ? mAllSilhouettes[index] : mFreshSilhouettes[index];
            if (again) turnFor(1 + (j - mFreshSilhouettes.size()) / mAllSilhouettes.size());
            break;
        }
        case Letter:
        case Symbol: {
            const bool symbol = slot == Symbol;
            // These must stay references to the members: the recipe keeps the list's address for
            // Make to use later.
            const auto& fresh = symbol ? mFreshSymbols : mFreshLetters;
            const auto& all = symbol ? mAllSymbols : mAllLetters;
            const bool mirror = pick(fresh.size(), all.size(), index, again);
            r.Family = "glyph";
            r.GlyphList = again ? &all : &fresh;
            r.GlyphIndex = index;
            r.Subject = (*r.GlyphList)[index].Subject;
            r.Params.Mirror = symbol && mirror;  // a mirrored letter is no letter
            // Letters are not mirrored, so their first repeat would look just like the original;
            // the extra 1 makes them start turning a round earlier than symbols.
            if (again) turnFor(1 + (j - fresh.size()) / all.size() + (symbol ? 0 : 1));
            break;
        }
        case Corridor:
        case Branching: {
            // The two slots count separately but share one family name, so Rivals compares them by
            // subject alone.
            const auto& kinds = slot == Corridor ? ShapeFamilies::Corridors() : ShapeFamilies::BranchingKinds();
            r.Family = "corridor";
            r.Subject = kinds[j % kinds.size()];
            r.Params.Mirror = (j / kinds.size()) % 2 == 1;
            // Four rings side by side are drawn so small that no target fits in them at these widths.
            if (r.Subject == "rings") r.Params.Complexity = std::min(r.Params.Complexity, 1);
            break;
        }
    }
    return r;
}

std::string LevelDesigner::SceneName(const LevelRecipe& recipe) {
    char buf[16];
    // The width of three is a minimum: level 1000 gives "lvl_1000_".
    std::snprintf(buf, sizeof buf, "lvl_%03d_", recipe.Number);
    return buf + recipe.Subject;
}

// Makes one draft. On failure why holds the reason and out is left alone; on success why is left
// alone. Placing fewer targets than asked is no failure here, since Make weighs the counts.
bool LevelDesigner::Attempt(const LevelRecipe& recipe, Rng& rng, LevelPlan& out, std::string& why) const {
    Shape shape;
    if (recipe.Family == "tutorial") {
        shape = mShapes.Tutorial(recipe.Number - 1);
    } else if (recipe.Family == "silhouette") {
        shape = mShapes.Silhouette(recipe.Subject, recipe.Params);
    } else if (recipe.Family == "glyph") {
        shape = mShapes.Glyph((*recipe.GlyphList)[recipe.GlyphIndex], recipe.Params);
    } else {
        shape = mShapes.Corridor(recipe.Subject, recipe.Params, rng);
    }
    // Skipped for untouched recipes, so their shape is used exactly as drawn.
    if (recipe.Params.Turn != 0.0 || recipe.Params.Squash != 1.0) {
        shape = ShapeFamilies::Reshaped(shape, recipe.Params.Turn, recipe.Params.Squash);
    }
    if (shape.Region.Empty()) {
        why = "empty picture";
        return false;
    }

    // Everything below works on the region exactly as it will be written.
    Polygon region = Polygon::FromPaths(Rounded(shape.Region.Cleaned(0.25)));
    // Where the finger's centre may go: the region shrunk by the tolerance, plus a margin on top
    // of it.
    Polygon walk = region.Offset(-(LevelMetrics::FingerTolerance + LevelMetrics::PlanMargin), 0.5).Cleaned(0.4);
    std::vector<Polygon> pieces = walk.Components();
    if (pieces.empty()) {
        why = "no room for a finger anywhere";
        return false;
    }
    // Just one connected piece is used, so that targets cannot end up in parts no route can join.
    Polygon piece = pieces[0];
    // A target centre must leave room for the whole circle inside the region and also be reachable
    // by the finger, hence the intersection.
    Polygon centres = region.Offset(-(LevelMetrics::TargetRadius + LevelMetrics::TargetMargin)).Intersection(piece);
    if (centres.Empty()) {
        why = "no room for a target";
        return false;
    }

    TargetPlacer placer(LevelMetrics::TargetSpacing);
    std::vector<Vec2> targets = placer.Place(centres, shape.Spots, recipe.Targets, rng);
    if (targets.empty()) {
        why = "no target placed";
        return false;
    }
    // Rounded before planning, so the route is planned to the positions that are stored.
    for (Vec2& t : targets) t = Round1(t);

    RoutePlanner planner(piece);
    Route route = planner.Plan(targets);
    if (!route.Ok) {
        why = "no route joins the targets";
        return false;
    }

    LevelPlan plan;
    plan.Number = recipe.Number;
    plan.Picture = shape;
    plan.Region = region;
    plan.Data.SceneName = SceneName(recipe);
    plan.Data.SceneWidth = LevelMetrics::SceneSize;
    plan.Data.SceneHeight = LevelMetrics::SceneSize;
    plan.Data.MainColliderCount = 1;
    plan.Data.Region = region.Paths();
    plan.Data.Tutorial = recipe.Tutorial;
    for (size_t i = 0; i < targets.size(); ++i) {
        plan.Data.Targets.push_back({TargetNameRule::Make(static_cast<int>(i) + 1), targets[i], LevelMetrics::TargetRadius});
    }
    // Hint ids count from 0 in route order, while target names count from 1.
    Path hints = RoutePlanner::SampleHints(route.Points, LevelMetrics::HintSpacing);
    for (size_t i = 0; i < hints.size(); ++i) plan.Data.Hints.push_back({static_cast<int>(i), Round1(hints[i])});

    const auto& palettes = Palette::All();
    // Neighbouring levels move three palettes on, and four on entering a multiple of seven: 6
    // gives 18 and 7 gives 22, before the modulo.
    plan.PaletteIndex = static_cast<size_t>((recipe.Number * 3 + recipe.Number / 7) % static_cast<int>(palettes.size()));
    if (recipe.Family == "silhouette") {
        plan.Idle = {"bob", 6.0, 2.4};
    } else if (recipe.Family == "corridor") {
        plan.Idle = {"sway", 3.0, 3.2};
    } else {
        plan.Idle = {"pulse", 0.05, 1.6};
    }
    plan.ArtSeed = rng.Next();
    // Checks the data as stored, after all rounding. The first fault rejects the draft and becomes
    // the reason.
    plan.Report = LevelValidator().Check(plan.Data);
    if (!plan.Report.Faults.empty()) {
        why = plan.Report.Faults.front();
        return false;
    }
    out = std::move(plan);
    return true;
}

// Looks at earlier levels only, so rivalry runs one way and levels can be settled in ascending
// order.
std::vector<int> LevelDesigner::Rivals(int number) const {
    std::vector<int> rivals;
    if (number <= LevelMetrics::FixedLevels || number > static_cast<int>(mRecipes.size())) return rivals;
    const LevelRecipe& r = mRecipes[static_cast<size_t>(number - 1)];
    for (int k = 1; k < number; ++k) {
        const LevelRecipe& e = mRecipes[static_cast<size_t>(k - 1)];
        if (e.Family == r.Family && e.Subject == r.Subject) rivals.push_back(k);
    }
    return rivals;
}

std::vector<int> LevelDesigner::WithRivals(const std::vector<int>& numbers) const {
    std::set<int> all;
    std::vector<int> todo = numbers;
    // Follows rivals of rivals. This ends because rivals always have lower numbers and insert
    // turns away levels already seen. The set also drops duplicates and returns the result in
    // ascending order.
    while (!todo.empty()) {
        const int n = todo.back();
        todo.pop_back();
        if (!all.insert(n).second) continue;
        for (int r : Rivals(n)) todo.push_back(r);
    }
    return {all.begin(), all.end()};
}

// Works on a copy of the recipe and writes just to its locals and out parameters, so several
// threads may call it on one designer at once.
bool LevelDesigner::Make(int number, LevelPlan& out, std::string& error, int variant) const {
    if (number < 1 || number > static_cast<int>(mRecipes.size())) {
        error = "level " + std::to_string(number) + " is outside the catalogue";
        return false;
    }
    LevelRecipe recipe = mRecipes[static_cast<size_t>(number - 1)];
    if (variant > 0 && recipe.Family != "corridor") {
        // Another variant of a picture also turns and narrows it a little more each time, alternately either way
        // (corridors are drawn afresh from the variant's stream anyway; turning them would only make them narrower).
        recipe.Params.Turn += (variant % 2 == 1 ? 1.0 : -1.0) * 9.0 * ((variant + 1) / 2);
        // Variants 1, 2, 3 and 4 add turns of +9, -9, +18 and -18 and multiply the squash by 0.94,
        // 0.88, 0.82 and 1.
        recipe.Params.Squash *= 1.0 - 0.06 * (variant % 4);
    }
    // The variant sits in the upper 32 bits, so its streams cannot meet another level's; variant 0
    // is simply the level number.
    const std::uint64_t stream = static_cast<std::uint64_t>(number) + (static_cast<std::uint64_t>(variant) << 32);
    Rng rng(Rng::Derive(mSeed, stream));
    // Several attempts; keep the first that reaches the wanted number of targets, else the one with most targets.
    // A glyph too thin for the wanted targets gives way to the next glyph.
    bool have = false;
    LevelPlan best;
    // Stays as the reason when drafts succeed but none has enough targets.
    std::string why = "too few targets";
    // The least that is accepted, as opposed to the number aimed for: a recipe for 8 targets may
    // settle for 2, but a tutorial must have its exact count.
    int wanted = recipe.Tutorial ? recipe.Targets : std::min(recipe.Targets, 2);
    for (int fallback = 0; fallback < 4; ++fallback) {
        // The attempts share one rng, so each continues the stream where the last stopped.
        // Silhouettes and glyphs keep their shape and vary in target placement; corridors are
        // redrawn as well.
        for (int attempt = 0; attempt < 8; ++attempt) {
            LevelPlan plan;
            if (!Attempt(recipe, rng, plan, why)) continue;
            // Strictly more targets are needed to replace the best, so the earlier draft wins a
            // tie.
            if (!have || plan.Data.Targets.size() > best.Data.Targets.size()) {
                best = std::move(plan);
                have = true;
            }
            if (static_cast<int>(best.Data.Targets.size()) >= recipe.Targets) break;
        }
        // Only glyphs have a substitute; other families stop after one round of eight attempts.
        if ((have && static_cast<int>(best.Data.Targets.size()) >= wanted) || recipe.Family != "glyph") break;
        // Drops the thin glyph's draft, which would otherwise compete with those of the next
        // glyph.
        have = false;
        recipe.GlyphIndex = (recipe.GlyphIndex + 1) % recipe.GlyphList->size();
        // The subject must follow the index, because the scene name is built from it.
        recipe.Subject = (*recipe.GlyphList)[recipe.GlyphIndex].Subject;
    }
    if (!have || static_cast<int>(best.Data.Targets.size()) < wanted) {
        error = "level " + std::to_string(number) + " (" + recipe.Family + " " + recipe.Subject +
                "): no sound attempt (" + why + ")";
        return false;
    }
    out = std::move(best);
    return true;
}

}  // namespace levelgen
