#include "content/levelgen/LevelDesigner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/levelgen/LevelMetrics.h"
#include "content/levelgen/Palette.h"
#include "content/levelgen/RoutePlanner.h"
#include "content/levelgen/TargetNameRule.h"
#include "content/levelgen/TargetPlacer.h"

namespace levelgen {
namespace {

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
    const auto& silhouettes = ShapeFamilies::Silhouettes();
    const auto& corridors = ShapeFamilies::Corridors();
    const size_t glyphCount = ShapeFamilies::Glyphs().size();
    // Glyphs come in a seeded order so that letters, digits and symbols mix.
    std::vector<size_t> glyphOrder(glyphCount);
    for (size_t i = 0; i < glyphCount; ++i) glyphOrder[i] = i;
    Rng order(Rng::Derive(seed, 0));
    for (size_t i = glyphCount; i > 1; --i) std::swap(glyphOrder[i - 1], glyphOrder[static_cast<size_t>(order.Int(0, static_cast<int>(i) - 1))]);

    for (int n = 1; n <= count; ++n) {
        LevelRecipe r;
        r.Number = n;
        if (n <= 3) {
            r.Family = "tutorial";
            r.Targets = n;
            r.Tutorial = true;
            mRecipes.push_back(r);
            continue;
        }
        int k = n - 4;
        double t = std::clamp((n - 4) / 96.0, 0.0, 1.0);
        Rng jitter(Rng::Derive(seed, 1000 + static_cast<std::uint64_t>(n)));
        r.Breather = n % 7 == 0;
        if (r.Breather) {
            r.Targets = t > 0.5 ? 3 : 2;
            r.Params.Width = 96;
            r.Params.Complexity = 0;
        } else {
            r.Targets = std::clamp(static_cast<int>(std::lround(2.0 + 6.8 * std::pow(t, 0.85) + jitter.Range(-0.6, 0.6))), 2,
                                   LevelMetrics::MaxTargets);
            r.Params.Width = 88.0 - 36.0 * t;
            r.Params.Complexity = std::min(3, static_cast<int>(t * 4.0));
        }
        switch (k % 3) {
            case 0: {
                size_t i = static_cast<size_t>(k / 3);
                r.Family = "silhouette";
                r.Subject = silhouettes[i % silhouettes.size()];
                r.Params.Mirror = (i / silhouettes.size()) % 2 == 1;
                break;
            }
            case 1: {
                size_t i = static_cast<size_t>(k / 3);
                r.Family = "glyph";
                r.GlyphIndex = glyphOrder[i % glyphCount];
                r.Subject = ShapeFamilies::Glyphs()[r.GlyphIndex].Subject;
                r.Params.Mirror = false;
                break;
            }
            default: {
                size_t i = static_cast<size_t>(k / 3);
                r.Family = "corridor";
                r.Subject = corridors[i % corridors.size()];
                r.Params.Mirror = (i / corridors.size()) % 2 == 1;
                break;
            }
        }
        mRecipes.push_back(r);
    }
    for (LevelRecipe& r : mRecipes) {
        if (r.Family == "tutorial") r.Subject = mShapes.Tutorial(r.Number - 1).Subject;
    }
}

std::string LevelDesigner::SceneName(const LevelRecipe& recipe) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "lvl_%03d_", recipe.Number);
    return buf + recipe.Subject;
}

bool LevelDesigner::Attempt(const LevelRecipe& recipe, Rng& rng, LevelPlan& out, std::string& why) const {
    Shape shape;
    if (recipe.Family == "tutorial") {
        shape = mShapes.Tutorial(recipe.Number - 1);
    } else if (recipe.Family == "silhouette") {
        shape = mShapes.Silhouette(recipe.Subject, recipe.Params);
    } else if (recipe.Family == "glyph") {
        shape = mShapes.Glyph(ShapeFamilies::Glyphs()[recipe.GlyphIndex], recipe.Params);
    } else {
        shape = mShapes.Corridor(recipe.Subject, recipe.Params, rng);
    }
    if (shape.Region.Empty()) {
        why = "empty picture";
        return false;
    }

    // Everything below works on the region exactly as it will be written.
    Polygon region = Polygon::FromPaths(Rounded(shape.Region.Cleaned(0.25)));
    Polygon walk = region.Offset(-(LevelMetrics::FingerTolerance + LevelMetrics::PlanMargin), 0.5).Cleaned(0.4);
    std::vector<Polygon> pieces = walk.Components();
    if (pieces.empty()) {
        why = "no room for a finger anywhere";
        return false;
    }
    Polygon piece = pieces[0];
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
    Path hints = RoutePlanner::SampleHints(route.Points, LevelMetrics::HintSpacing);
    for (size_t i = 0; i < hints.size(); ++i) plan.Data.Hints.push_back({static_cast<int>(i), Round1(hints[i])});

    const auto& palettes = Palette::All();
    plan.PaletteIndex = static_cast<size_t>((recipe.Number * 3 + recipe.Number / 7) % static_cast<int>(palettes.size()));
    if (recipe.Family == "silhouette") {
        plan.Idle = {"bob", 6.0, 2.4};
    } else if (recipe.Family == "corridor") {
        plan.Idle = {"sway", 3.0, 3.2};
    } else {
        plan.Idle = {"pulse", 0.05, 1.6};
    }
    plan.ArtSeed = rng.Next();
    plan.Report = LevelValidator().Check(plan.Data);
    if (!plan.Report.Faults.empty()) {
        why = plan.Report.Faults.front();
        return false;
    }
    out = std::move(plan);
    return true;
}

bool LevelDesigner::Make(int number, LevelPlan& out, std::string& error) const {
    if (number < 1 || number > static_cast<int>(mRecipes.size())) {
        error = "level " + std::to_string(number) + " is outside the catalogue";
        return false;
    }
    LevelRecipe recipe = mRecipes[static_cast<size_t>(number - 1)];
    Rng rng(Rng::Derive(mSeed, static_cast<std::uint64_t>(number)));
    // Several attempts; keep the first that reaches the wanted number of targets, else the one with most targets.
    // A glyph too thin for the wanted targets gives way to the next glyph.
    bool have = false;
    LevelPlan best;
    std::string why = "too few targets";
    int wanted = recipe.Tutorial ? recipe.Targets : std::min(recipe.Targets, 2);
    for (int fallback = 0; fallback < 4; ++fallback) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            LevelPlan plan;
            if (!Attempt(recipe, rng, plan, why)) continue;
            if (!have || plan.Data.Targets.size() > best.Data.Targets.size()) {
                best = std::move(plan);
                have = true;
            }
            if (static_cast<int>(best.Data.Targets.size()) >= recipe.Targets) break;
        }
        if ((have && static_cast<int>(best.Data.Targets.size()) >= wanted) || recipe.Family != "glyph") break;
        have = false;
        recipe.GlyphIndex = (recipe.GlyphIndex + 1) % ShapeFamilies::Glyphs().size();
        recipe.Subject = ShapeFamilies::Glyphs()[recipe.GlyphIndex].Subject;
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
