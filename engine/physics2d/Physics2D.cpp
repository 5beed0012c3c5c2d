/*
 * Point queries walk the active colliders in order, applying the layer mask before the shape test.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

std::vector<Collider2D*> Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    std::vector<Collider2D*> out;
    OverlapPoint(point, out, layerMask);
    return out;
}

int Physics2D::OverlapPoint(Vector2 point, std::vector<Collider2D*>& out, int layerMask) {
    out.clear();
    for (Collider2D* c : Collider2D::ActiveColliders()) {
        const int layer = c->GetGameObject()->Layer();
        // The range check comes first because shifting by a negative or too large count is
        // undefined; layer 3 needs bit 8 in the mask.
        if (layer < 0 || layer > 31 || (static_cast<unsigned>(layerMask) & (1u << layer)) == 0) continue;
        if (c->OverlapPoint(point)) out.push_back(c);
    }
    return static_cast<int>(out.size());
}

}  // namespace engine
