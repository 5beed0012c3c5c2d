/*
 * Inspects a level template without changing it and returns the first problem found, or an empty
 * string. The scene manager is checked first, then the size, then the region, so a message about
 * the region implies that the size was good. One MainCollider item with an enclosing shape is
 * enough.
 */
#include "game/LevelSceneCheck.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "game/GameItem.h"
#include "game/GameSceneManager.h"

namespace brenlow::game {

namespace {

// True when the collider encloses some area.
bool Encloses(const engine::Collider2D& collider) {
    if (const auto* polygon = dynamic_cast<const engine::PolygonCollider2D*>(&collider)) {
        for (const auto& path : polygon->Paths()) {
            if (path.size() < 3) continue;
            // Shoelace sum: the unit square gives 2, points on one line give 0. The sign depends
            // on the winding, hence the abs below.
            double twiceArea = 0;
            for (std::size_t i = 0; i < path.size(); ++i) {
                const auto& a = path[i];
                const auto& b = path[(i + 1) % path.size()];
                twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
            }
            // A NaN or infinite coordinate makes the sum non-finite, and that path does not count.
            // One good path suffices.
            if (std::isfinite(twiceArea) && std::abs(twiceArea) > 0) return true;
        }
        return false;
    }
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&collider)) return box->size.x > 0 && box->size.y > 0;
    if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&collider)) return circle->radius > 0;
    return true;  // a shape of another kind is taken as it is
}

}  // namespace

std::string LevelSceneCheck::Problem(const engine::GameObject& root) {
    const auto* scene = root.GetComponent<GameSceneManager>();
    if (!scene) return "it has no scene manager";
    if (scene->SceneWidth <= 0 || scene->SceneHeight <= 0)
        return "its size is " + std::to_string(scene->SceneWidth) + " x " + std::to_string(scene->SceneHeight) +
               ", both must be positive";
    // Tells a region with no usable shape from a missing one in the final message.
    bool regionFound = false;
    for (const engine::Ref<engine::GameObject>& ref : scene->gameLayerItems) {
        // Empty references and objects without a GameItem are skipped, not reported.
        const engine::GameObject* go = ref.Get();
        const GameItem* item = go ? go->GetComponent<GameItem>() : nullptr;
        if (!item || item->CurType() != ItemTypes::MainCollider) continue;
        regionFound = true;
        const auto* collider = go->GetComponent<engine::Collider2D>();
        if (collider && Encloses(*collider)) return {};
    }
    return regionFound ? "its allowed region is empty" : "it has no allowed region";
}

}  // namespace brenlow::game
