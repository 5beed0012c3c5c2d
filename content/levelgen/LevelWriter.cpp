/*
 * Turns a level plan into a folder with one JSON prefab and the SVG pictures it points to. Prefab
 * builds the document as an ordered tree, Emit prints that tree in a compact layout, Files pairs
 * the text and the pictures with their relative paths, and Write stores them one by one. Objects
 * are tied together by id strings: what goes into a layer's children is also listed by reference
 * in the scene manager. Pic and SolvedBox serve both the prefab and the pictures, which keeps
 * names and sizes in step.
 */
#include "content/levelgen/LevelWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/levelgen/Palette.h"
#include "content/levelgen/SvgPainter.h"

namespace levelgen {
namespace {

using Json = nlohmann::ordered_json;

// Rounds to one decimal, so 12.34 is written as 12.3. Small negative values such as -0.04 round to
// minus zero, which would print as -0.0; the comparison turns that into plain 0.0.
double R(double v) {
    double r = std::round(v * 10.0) / 10.0;
    return r == 0.0 ? 0.0 : r;
}

// The id must be that of an object in the same prefab, as passed to Object or set on a layer.
Json Ref(const std::string& id) { return Json{{"ref", id}}; }
Json Asset(const std::string& path) { return Json{{"asset", path}}; }
Json Component(const std::string& type, Json fields) { return Json{{"type", type}, {"fields", std::move(fields)}}; }

Json GameItem(const std::string& type, const std::string& name, int hintId = -1) {
    Json f{{"itemType", type}, {"itemName", name}};
    // The default of -1 stands for no hint point and leaves the key out; id 0 is a real id and is
    // written.
    if (hintId >= 0) f["hintPointId"] = hintId;
    return Component("GameItem", std::move(f));
}

// A corner pivot goes with scene-sized pictures placed at the origin; the others are placed by
// their centre and get no pivot key. Within the game layer the orders stack background 0, region
// 1, targets 3 and hint markers 4.
Json Sprite(const std::string& asset, double w, double h, int order, bool cornerPivot, const char* colour = nullptr) {
    Json f{{"sprite", Asset(asset)}, {"size", {R(w), R(h)}}, {"sortingOrder", order}};
    if (cornerPivot) f["pivot"] = {0, 0};
    if (colour) f["color"] = colour;
    return Component("SpriteRenderer", std::move(f));
}

Json Object(const std::string& name, const std::string& id, Vec2 pos, Json components) {
    Json o{{"name", name}, {"id", id}};
    o["transform"] = Json{{"position", {R(pos.x), R(pos.y), 0}}};
    o["components"] = std::move(components);
    o["children"] = Json::array();
    return o;
}

// Through snprintf: g++ 12 warns falsely (-Wrestrict) on "literal" + std::to_string(n) when optimising.
std::string Tagged(const char* prefix, int n) {
    // Room for the longest case: "hint_" with the lowest int takes 16 characters and the
    // terminator.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%d", prefix, n);
    return buf;
}

bool Scalar(const Json& j) { return !j.is_array() && !j.is_object(); }

// Lists of plain values (and lists of such lists, like points) stay on one line; everything else is indented.
bool Inline(const Json& j) {
    if (!j.is_array()) return Scalar(j);
    for (const Json& e : j) {
        // Allows two levels of lists at most. A ring of points passes, but the collider's list of
        // rings is one level deeper, so it is broken up with one ring to a line.
        if (e.is_object()) return false;
        if (e.is_array() && !std::all_of(e.begin(), e.end(), Scalar)) return false;
    }
    return true;
}

// Small flat objects (references, transforms, short field lists) also stay on one line.
bool SmallObject(const Json& j) {
    if (!j.is_object()) return false;
    for (const auto& [k, v] : j.items()) {
        // A nested object is accepted only with a single plain value, as in a reference. A circle
        // collider has two entries under "fields", so it is spread over several lines.
        if (!(Scalar(v) || (v.is_array() && Inline(v)) || (v.is_object() && v.size() == 1 && Scalar(v.begin().value())))) {
            return false;
        }
    }
    // Measured on the compact text with its quotes and brackets, and only once the shape has
    // passed.
    return j.dump().size() <= 110;
}

// Appends one value and recurses for anything too big for a line, indenting by one space per
// level. The caller has already written the indent before the value, so only inner lines and the
// closing bracket get padding here.
void Emit(const Json& j, int depth, std::string& out) {
    std::string pad(static_cast<size_t>(depth) + 1, ' ');
    std::string close(static_cast<size_t>(depth), ' ');
    if (j.is_object() && !j.empty() && !SmallObject(j)) {
        out += "{\n";
        size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            // Dumping the key as a JSON string adds the quotes and escapes special characters.
            out += pad + Json(it.key()).dump() + ": ";
            Emit(it.value(), depth + 1, out);
            // JSON allows no comma after the last member, so it depends on the position.
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += close + "}";
    } else if (j.is_array() && !Inline(j)) {
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            out += pad;
            Emit(j[i], depth + 1, out);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += close + "]";
    } else {
        out += j.dump();
    }
}

// Relative to the level folder: scene cat_1 with "bg" gives pictures/cat_1_bg.svg. Prefab refers
// to a picture by this path and Files stores it under the same one, so both must call this with
// the same word.
std::string Pic(const LevelPlan& plan, const char* what) {
    std::string s = "pictures/";
    s += plan.Data.SceneName;
    s += "_";
    s += what;
    s += ".svg";
    return s;
}

}  // namespace

Bounds LevelWriter::SolvedBox(const Polygon& region) {
    Bounds b = region.GetBounds();
    const double pad = 14.0;
    // Rounds outwards to whole units: a span from 100.3 to 200.6 becomes 86 to 215. The centre,
    // 150.5 here, then has at most a half as fraction and passes through R unchanged. The picture
    // is drawn for this box and the sprite takes its size and place from it, so both must use the
    // same one.
    return {std::floor(b.MinX - pad), std::floor(b.MinY - pad), std::ceil(b.MaxX + pad), std::ceil(b.MaxY + pad)};
}

// Each child is added in a pair with its reference in the manager's item list; adding one without
// the other leaves an object the manager does not list, or a reference to nothing.
Json LevelWriter::Prefab(const LevelPlan& plan) {
    const LevelData& d = plan.Data;
    const double w = d.SceneWidth, h = d.SceneHeight;
    Json gameChildren = Json::array(), gameItems = Json::array();

    gameChildren.push_back(Object("background", "bg", {0, 0},
                                  Json::array({GameItem("Game", "background"), Sprite(Pic(plan, "bg"), w, h, 0, true)})));
    gameItems.push_back(Ref("bg"));

    // The region object sits at the origin with no offset, so the ring points are written as scene
    // coordinates. They come from plan.Data.Region, while the picture is painted from plan.Region;
    // both must describe the same shape.
    Json paths = Json::array();
    for (const Path& ring : d.Region) {
        Json pts = Json::array();
        for (Vec2 p : ring) pts.push_back({R(p.x), R(p.y)});
        paths.push_back(std::move(pts));
    }
    gameChildren.push_back(Object(
        "region", "region", {0, 0},
        Json::array({GameItem("MainCollider", "region"), Component("PolygonCollider2D", Json{{"offset", {0, 0}}, {"paths", paths}}),
                     Sprite(Pic(plan, "region"), w, h, 1, true)})));
    gameItems.push_back(Ref("region"));

    for (size_t i = 0; i < d.Targets.size(); ++i) {
        const TargetSpot& t = d.Targets[i];
        // The id comes from the position in the list, t1, t2 and so on, so it stays unique even if
        // two targets share a name.
        std::string id = Tagged("t", static_cast<int>(i) + 1);
        gameChildren.push_back(Object(
            t.Name, id, t.Centre,
            Json::array({GameItem("GameCollider", t.Name),
                         Component("CircleCollider2D", Json{{"offset", {0, 0}}, {"radius", R(t.Radius)}}),
                         Sprite(Pic(plan, "target"), 2 * t.Radius, 2 * t.Radius, 3, false)})));
        gameItems.push_back(Ref(id));
    }
    for (const HintSpot& hp : d.Hints) {
        // Here the id comes from the hint's own number, so two hints with one number would give
        // two objects with the same id. A negative number would also lose its hintPointId key in
        // GameItem. LevelValidator::Check reports both cases.
        std::string id = Tagged("h", hp.Id);
        std::string name = Tagged("hint_", hp.Id);
        // Hint markers start fully transparent: the hint animation fades them in.
        gameChildren.push_back(Object(name, id, hp.Position,
                                      Json::array({GameItem("HintPoint", name, hp.Id),
                                                   Sprite(Pic(plan, "hint"), 18, 18, 4, false, "#FFFFFF00")})));
        gameItems.push_back(Ref(id));
    }

    Bounds box = SolvedBox(plan.Region);
    Json animChildren = Json::array(), animItems = Json::array();
    animChildren.push_back(Object("solved_background", "abg", {0, 0},
                                  Json::array({GameItem("Animation", "solved_background"), Sprite(Pic(plan, "bg"), w, h, 0, true)})));
    animItems.push_back(Ref("abg"));
    animChildren.push_back(Object(
        "solved_picture", "apic", box.Centre(),
        Json::array({GameItem("Animation", "solved_picture"), Sprite(Pic(plan, "solved"), box.Width(), box.Height(), 1, false),
                     Component("IdleAnimation", Json{{"kind", plan.Idle.Kind},
                                                     {"amplitude", plan.Idle.Amplitude},
                                                     {"period", plan.Idle.Period}})})));
    animItems.push_back(Ref("apic"));

    Json gameLayer{{"name", "GameLayer"}, {"id", "game"}, {"components", Json::array()}, {"children", gameChildren}};
    // Only this layer is written with "active" false, so the solved picture is off when the prefab
    // loads.
    Json animLayer{{"name", "AnimationLayer"}, {"id", "anim"}, {"active", false}, {"components", Json::array()},
                   {"children", animChildren}};
    Json manager = Component("GameSceneManager", Json{{"SceneWidth", d.SceneWidth},
                                                      {"SceneHeight", d.SceneHeight},
                                                      {"GameLayerGO", Ref("game")},
                                                      {"AnimationLayerGO", Ref("anim")},
                                                      {"gameLayerItems", gameItems},
                                                      {"animationLayerItems", animItems}});
    Json root{{"name", d.SceneName}, {"id", "root"}, {"components", Json::array({manager})},
              {"children", Json::array({gameLayer, animLayer})}};
    return Json{{"prefab", 1}, {"root", root}};
}

std::vector<std::pair<std::string, std::string>> LevelWriter::Files(const LevelPlan& plan) {
    // The index wraps round the list: with seven palettes, 9 selects the third, lilac.
    const Palette& palette = Palette::All()[plan.PaletteIndex % Palette::All().size()];
    // Seeded from the plan and not from the clock, so a plan carries the seed of its own art. The
    // background is painted before the solved figure with this one generator.
    Rng art(plan.ArtSeed);
    std::vector<std::pair<std::string, std::string>> files;
    std::string prefab;
    Emit(Prefab(plan), 0, prefab);
    files.emplace_back("prefab.json", prefab + "\n");
    files.emplace_back(Pic(plan, "bg"), SvgPainter::Background(palette, plan.Data.SceneWidth, art));
    files.emplace_back(Pic(plan, "region"), SvgPainter::Region(plan.Region, palette, plan.Data.SceneWidth));
    files.emplace_back(Pic(plan, "solved"), SvgPainter::Solved(plan.Region, palette, SolvedBox(plan.Region), art));
    files.emplace_back(Pic(plan, "target"), SvgPainter::TargetMarker());
    files.emplace_back(Pic(plan, "hint"), SvgPainter::HintMarker());
    return files;
}

bool LevelWriter::WriteText(const std::string& path, const std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With an error code this reports failure instead of throwing, and a folder that already
    // exists is no error.
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec) {
        error = "cannot create folder for " + path + ": " + ec.message();
        return false;
    }
    // Binary mode keeps line ends as they are on every platform; an older file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // One test after close covers opening, writing and the final flush, since a failure in any of
    // them stays set in the stream.
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Stops at the first failure and leaves what was already written. As prefab.json comes first, its
// presence does not prove that the pictures are there.
bool LevelWriter::Write(const LevelPlan& plan, const std::string& outDir, std::string& error) {
    std::string dir = outDir + "/" + plan.Data.SceneName + "/";
    for (const auto& [rel, text] : Files(plan)) {
        if (!WriteText(dir + rel, text, error)) return false;
    }
    return true;
}

}  // namespace levelgen
