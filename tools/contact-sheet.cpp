// quarrow-contact-sheet: renders the levels of the catalogue headless, once in play (a stroke half-way
// along its hint route, with the line and the cursor) and once solved (the animation layer), and writes
// the thumbnails into one PNG, ten levels a row, in catalogue order. --first and --last pick a range of
// level numbers (one sheet per hundred keeps the thumbnails readable).
//
//   quarrow-contact-sheet [--out contact-sheet.png] [--cell 200] [--first N] [--last M]
//                         [--root <folder holding assets/ and content/>]

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/PrefabAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameSceneManager.h"
#include "game/LevelComponents.h"
#include "ui/PointerDownElement.h"

namespace {

// One entry of the level index. The scene name is also the name of the asset inside the bundle,
// and bundle is the full path of the bundle file.
struct Level {
    int lvl = 0;
    std::string scene;
    std::string bundle;
};

struct Options {
    std::string out = "contact-sheet.png";
    int cell = 200;
    int first = 1;
    // Above the largest number ParseArgs accepts, so without --last the range has no practical
    // upper end.
    int last = 1 << 30;
    std::string root;
};

constexpr int kLevelsPerRow = 10;
// Pixels between the two cells of a level; three times as much separates levels and rows and forms
// the outer margin.
constexpr int kGap = 4;

// Options come as name and value; an unknown name, or a name with no value after it, prints the
// usage and fails. The range is not checked as a pair: a --first above --last passes here and ends
// in main as a range with no levels.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--out" || a == "--cell" || a == "--root" || a == "--first" || a == "--last") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--out") o.out = v;
            if (a == "--root") o.root = v;
            if (a == "--first" || a == "--last") {
                char* end = nullptr;
                const long n = std::strtol(v.c_str(), &end, 10);
                // strtol leaves end at the first character it could not use, so "12x" is refused.
                // An empty value reads as 0 and fails the lower bound, and an overflowing one is
                // held at the limit of long and fails the upper.
                if (!end || *end || n < 1 || n > 1000000) {
                    std::fprintf(stderr, "quarrow-contact-sheet: %s wants a level number\n", a.c_str());
                    return false;
                }
                (a == "--first" ? o.first : o.last) = static_cast<int>(n);
            }
            if (a == "--cell") {
                char* end = nullptr;
                const long n = std::strtol(v.c_str(), &end, 10);
                if (!end || *end || n < 64 || n > 1024) {
                    std::fprintf(stderr, "quarrow-contact-sheet: --cell wants a size from 64 to 1024 pixels\n");
                    return false;
                }
                o.cell = static_cast<int>(n);
            }
        } else {
            std::fprintf(stderr,
                         "usage: quarrow-contact-sheet [--out FILE.png] [--cell PIXELS] [--first N] [--last M] [--root FOLDER]\n");
            return false;
        }
    }
    return true;
}

// All or nothing: one bad entry rejects the whole index, with the reason in error. An index whose
// list is empty gives an empty result and leaves error untouched, which main uses to tell the two
// cases apart.
std::vector<Level> ReadIndex(const std::string& root, std::string& error) {
    std::string text;
    if (!engine::Files::ReadAll(root + "/content/levels/levels.json", text)) {
        error = "no level index at " + root + "/content/levels/levels.json";
        return {};
    }
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // tested next.
    const auto index = nlohmann::json::parse(text, nullptr, false);
    if (index.is_discarded() || !index.contains("levels") || !index["levels"].is_array()) {
        error = "the level index is not a JSON document with a \"levels\" list";
        return {};
    }
    std::vector<Level> out;
    for (const auto& l : index["levels"]) {
        // The types are checked before the get calls below, which would throw on a mismatch.
        if (!l.contains("scene") || !l["scene"].is_string() || !l.contains("lvl") || !l["lvl"].is_number_integer()) {
            error = "a level entry lacks its scene or number";
            return {};
        }
        Level level;
        level.lvl = l["lvl"].get<int>();
        level.scene = l["scene"].get<std::string>();
        std::string lower = level.scene;
        // tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool package = l.value("ship", std::string()) == "package";
        // Only bundles marked "package" use the lowercase name; the others keep the scene's
        // spelling. A scene "Level_A" is looked for as "level_a" in the first folder and as
        // "Level_A" in the second. An entry without "ship" counts as the second kind.
        level.bundle = package ? root + "/assets/bundles/scenes/" + lower
                               : root + "/server/StreamingAssets/Android/bundles/scenes/" + level.scene;
        out.push_back(level);
    }
    return out;
}

// The cast is unchecked, so this is only for objects created with a RectTransform, as CreateWith
// does below.
engine::RectTransform* RT(engine::GameObject* go) { return static_cast<engine::RectTransform*>(go->GetTransform()); }

engine::GameObject* FullRect(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    // Anchors at opposite corners with no size added make the rectangle follow its parent's full
    // area.
    RT(go)->SetAnchorMin({0, 0});
    RT(go)->SetAnchorMax({1, 1});
    RT(go)->SetSizeDelta({0, 0});
    return go;
}

// Everything the thumbnails share: the game camera, the drawing area, the stroke feedback and a label.
struct Stage {
    engine::HeadlessBackend backend;
    engine::Camera* cam = nullptr;
    brenlow::ui::PointerDownElement* area = nullptr;
    engine::Text* label = nullptr;

    // Has to succeed before the other members are used, since the pointers stay null until then.
    // The output is one square cell, so a finished picture can be copied into the sheet without
    // scaling.
    bool Init(int cell) {
        engine::HeadlessBackend::Options o;
        o.width = cell;
        o.height = cell;
        if (!backend.Init(o)) return false;
        engine::GameObject* camGo = engine::GameObject::Create("GameCamera");
        camGo->GetTransform()->SetPosition({0, 0, -10});
        cam = camGo->AddComponent<engine::Camera>();
        cam->backgroundColor = {0.16f, 0.17f, 0.2f, 1};

        engine::GameObject* canvasGo = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        auto* canvas = canvasGo->AddComponent<engine::Canvas>();
        engine::GameObject* areaGo = FullRect("DrawArea", canvasGo->GetTransform());
        // Zero alpha keeps the image over the whole canvas from tinting the picture.
        areaGo->AddComponent<engine::Image>()->color = {1, 1, 1, 0};
        area = areaGo->AddComponent<brenlow::ui::PointerDownElement>();
        engine::GameObject* labelGo = engine::GameObject::CreateWith<engine::RectTransform>("Label", canvasGo->GetTransform());
        RT(labelGo)->SetAnchorMin({0, 1});
        RT(labelGo)->SetAnchorMax({0, 1});
        RT(labelGo)->SetPivot({0, 1});
        // Label sizes are fractions of the cell and so scale with --cell: at 200 the box is 32
        // high, the font size is 22 and the offsets are 6 and 4.
        RT(labelGo)->SetSizeDelta({static_cast<float>(cell), cell * 0.16f});
        RT(labelGo)->SetAnchoredPosition({cell * 0.03f, -cell * 0.02f});
        label = labelGo->AddComponent<engine::Text>();
        label->fontSize = cell * 0.11f;
        label->color = {0.1f, 0.1f, 0.12f, 1};
        label->raycastTarget = false;  // the drawing area below takes every press
        canvas->UpdateLayout();
        brenlow::game::BuildStrokeFeedback(nullptr, cam, area);
        return true;
    }

    engine::Vector2 ToScreen(engine::Vector2 world) const {
        const engine::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
};

// Moves the held pointer along `route` from its start to the fraction `upTo` of its length, one frame per step.
void DragAlong(Stage& stage, const std::vector<engine::Vector2>& route, float from, float upTo) {
    // Both limits are fractions of this full length, so a route can be walked in several calls
    // that join up. A route of one point has length 0 and no segments, and nothing moves.
    float total = 0;
    for (std::size_t i = 1; i < route.size(); ++i) total += glm::distance(route[i - 1], route[i]);
    const float step = 4;
    float walked = 0;
    for (std::size_t i = 1; i < route.size(); ++i) {
        const engine::Vector2 a = route[i - 1], b = route[i];
        const float len = glm::distance(a, b);
        // Splits the segment into equal parts no longer than the step: a length of 10 gives three
        // parts of about 3.33. The minimum of one keeps the divisions by n valid when two
        // neighbouring points coincide.
        const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
        for (int k = 1; k <= n; ++k) {
            const float at = walked + len * static_cast<float>(k) / n;
            // Skips what an earlier call has covered, including the point exactly at the limit. On
            // a straight route of 100, a call up to 0.6 stops at 60 and the next one, from 0.6,
            // begins at 64.
            if (at <= from * total) continue;
            if (at > upTo * total) return;
            // Each position gets a frame of its own, so the level meets the stroke point by point;
            // queueing them all before one frame would not play it out over time.
            engine::Input::QueuePointer(stage.ToScreen(a + (b - a) * (static_cast<float>(k) / n)), true);
            stage.backend.RunFrames(1);
        }
        walked += len;
    }
}

// Copies at full size, so the source has to be as large as a cell to fill it.
void Blit(SDL_Surface* from, SDL_Surface* sheet, int x, int y) {
    SDL_Rect dst{x, y, from->w, from->h};
    SDL_BlitSurface(from, nullptr, sheet, &dst);
}

void FillCell(SDL_Surface* sheet, int x, int y, int cell, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Rect dst{x, y, cell, cell};
    SDL_FillRect(sheet, &dst, SDL_MapRGB(sheet->format, r, g, b));
}

// Renders one level into its two cells; false (with a line on stderr) when it cannot be shown.
bool RenderLevel(Stage& stage, const Level& level, SDL_Surface* sheet, int x, int y, int cell) {
    auto bundle = engine::AssetBundle::LoadFromFile(level.bundle);
    // A bundle that does not open leaves asset null, so that case and a missing asset share the
    // message below.
    std::shared_ptr<engine::PrefabAsset> asset = bundle ? bundle->LoadAsset(level.scene) : nullptr;
    if (!asset || !asset->Root()) {
        std::fprintf(stderr, "quarrow-contact-sheet: level %d (%s) did not open from %s\n", level.lvl, level.scene.c_str(),
                     level.bundle.c_str());
        return false;
    }
    engine::GameObject* go = engine::Instantiate(asset->Root());
    // The instance exists by now, and asset keeps its own share of the prefab until the function
    // returns.
    bundle->Unload(false);
    auto* mgr = go ? go->GetComponent<brenlow::game::GameSceneManager>() : nullptr;
    if (!mgr) {
        std::fprintf(stderr, "quarrow-contact-sheet: level %d (%s) has no GameSceneManager\n", level.lvl, level.scene.c_str());
        if (go) engine::DestroyImmediate(go);
        return false;
    }
    bool solved = false;
    // The handler writes to a local variable through a reference, so the level must not raise this
    // event after the function has returned. Subscribing before InitForGame means that no
    // completion is missed.
    mgr->OnLevelCompleteEvent().Add(&solved, [&solved] { solved = true; });
    mgr->InitForGame(stage.cam, stage.area);
    stage.backend.RunFrames(1);
    stage.label->text = std::to_string(level.lvl);

    std::vector<engine::Vector2> route;
    for (const engine::Vector3& p : mgr->HintPointsList()) route.emplace_back(p.x, p.y);
    // The code below reads the first and last points, so the route may not be empty. Without hint
    // points the middle of the scene stands in, and the stroke shrinks to a press and a release
    // there.
    if (route.empty()) route.emplace_back(mgr->SceneWidth * 0.5f, mgr->SceneHeight * 0.5f);
    // The press gets its own frame at the start of the route, because DragAlong skips the point at
    // distance 0.
    engine::Input::QueuePointer(stage.ToScreen(route[0]), true);
    stage.backend.RunFrames(1);
    // The pointer is still held when this returns, so the first picture shows an unfinished stroke
    // and the second call below carries the same stroke on.
    DragAlong(stage, route, 0, 0.6f);
    stage.backend.RenderNow();
    Blit(stage.backend.Surface(), sheet, x, y);

    // Slightly more than 1, since the summed distances may come out a rounding error above the
    // total and the last point would then be left out, ending the stroke short of its goal.
    DragAlong(stage, route, 0.6f, 1.01f);
    // Releases at the end of the route; solved is read after the frame that handles this, so a
    // completion on release still counts.
    engine::Input::QueuePointer(stage.ToScreen(route.back()), false);
    stage.backend.RunFrames(1);
    stage.label->text = solved ? std::to_string(level.lvl) + " solved" : std::to_string(level.lvl) + " NOT SOLVED";
    // Lets 0.4 seconds run after the release, so the second picture shows the level past its first
    // frame of reaction.
    stage.backend.RunSeconds(0.4);
    stage.backend.RenderNow();
    Blit(stage.backend.Surface(), sheet, x + cell + kGap, y);
    // An unsolved level is drawn like the others but reported and returned as a failure, which
    // main counts.
    if (!solved) {
        std::fprintf(stderr, "quarrow-contact-sheet: level %d (%s) is not solved along its hint route\n", level.lvl,
                     level.scene.c_str());
    }
    // The stage is shared, so the level is taken down and one more frame run before the next one
    // is loaded.
    mgr->DestroyScene();
    stage.backend.RunFrames(1);
    return solved;
}

}  // namespace

// Exit codes: 2 for bad arguments or no data folder, 1 when the index, the renderer, the sheet or
// the saving fails or a level has problems, and 0 when all chosen levels were solved.
int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) return 2;
    std::string root = options.root;
    if (root.empty()) {
        const auto found = engine::Application::FindDataPath({std::filesystem::current_path().string()});
        if (!found) {
            std::fprintf(stderr, "quarrow-contact-sheet: run it inside the repository or give --root\n");
            return 2;
        }
        root = *found;
    }
    // Set before the modules are installed and the stage is started, so that they begin with the
    // data path in place.
    engine::Application::SetDataPath(root);
    // Engine messages are kept off the console, which leaves the lines printed by this tool.
    engine::Log::SetConsoleEnabled(false);
    std::string error;
    std::vector<Level> levels = ReadIndex(root, error);
    // Both ends of the range are included, and the remaining levels keep their catalogue order.
    std::erase_if(levels, [&](const Level& l) { return l.lvl < options.first || l.lvl > options.last; });
    if (levels.empty()) {
        std::fprintf(stderr, "quarrow-contact-sheet: %s\n",
                     error.empty() ? "the level index lists no level in the range asked for" : error.c_str());
        return 1;
    }

    engine::EngineModules::RegisterAll();
    engine::EngineModules::InstallAll();
    // The level components are registered before RenderLevel instantiates a prefab and asks it for
    // its GameSceneManager.
    brenlow::game::RegisterLevelComponents();
    Stage stage;
    if (!stage.Init(options.cell)) {
        std::fprintf(stderr, "quarrow-contact-sheet: the headless renderer could not start\n");
        return 1;
    }

    const int cell = options.cell;
    const int pairWidth = 2 * cell + kGap;
    // Rounds up, so 23 levels take three rows.
    const int rows = (static_cast<int>(levels.size()) + kLevelsPerRow - 1) / kLevelsPerRow;
    // The sheet is ten levels wide even when fewer are drawn. With cells of 200 a pair takes 404,
    // so the width is 10 * 404 + 11 * 12 = 4172, and three rows are 3 * 200 + 4 * 12 = 648 high.
    const int width = kLevelsPerRow * pairWidth + (kLevelsPerRow + 1) * kGap * 3;
    const int height = rows * cell + (rows + 1) * kGap * 3;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) {
        std::fprintf(stderr, "quarrow-contact-sheet: no %dx%d surface: %s\n", width, height, SDL_GetError());
        return 1;
    }
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 40, 42, 50));

    int failures = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int col = static_cast<int>(i) % kLevelsPerRow, row = static_cast<int>(i) / kLevelsPerRow;
        // Top left corner of the level's pair. With cells of 200, index 12 is column 2 of row 1,
        // at x = 12 + 2 * 416 = 844 and y = 12 + 212 = 224.
        const int x = kGap * 3 + col * (pairWidth + kGap * 3), y = kGap * 3 + row * (cell + kGap * 3);
        if (!RenderLevel(stage, levels[i], sheet, x, y, cell)) {
            ++failures;
            // Red covers the left cell for each kind of failure. The right cell keeps its "NOT
            // SOLVED" picture if the level got that far, and the sheet's background otherwise.
            FillCell(sheet, x, y, cell, 200, 40, 40);
        }
    }
    // Saved even when levels failed, so that the red cells can be looked at; the exit code still
    // reports them.
    const bool saved = IMG_SavePNG(sheet, options.out.c_str()) == 0;
    SDL_FreeSurface(sheet);
    if (!saved) {
        std::fprintf(stderr, "quarrow-contact-sheet: could not write %s: %s\n", options.out.c_str(), SDL_GetError());
        return 1;
    }
    std::printf("quarrow-contact-sheet: %zu levels, %d with problems, written to %s (%dx%d)\n", levels.size(), failures,
                options.out.c_str(), width, height);
    return failures == 0 ? 0 : 1;
}
