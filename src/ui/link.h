#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class CircleCollider2D;
class GameObject;
class PolygonCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace brenlow::ui {

/// Keeps the parts of a scene object together for whoever needs them: its picture, its two colliders
/// and the object whose children are drawn as one group. It does nothing itself.
class link : public engine::Behaviour {
public:
    /// The picture (this engine draws sprites unskinned, so the renderer stands here).
    engine::Ref<engine::SpriteRenderer> spriteSkin;
    /// The round collider.
    engine::Ref<engine::CircleCollider2D> circleCol;
    /// The outline collider.
    engine::Ref<engine::PolygonCollider2D> polCol;
    /// The object whose children are drawn together as one group.
    engine::Ref<engine::GameObject> sorGr;
};

}  // namespace brenlow::ui
