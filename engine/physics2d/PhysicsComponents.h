#pragma once

namespace engine {

/// Registers PolygonCollider2D, CircleCollider2D and BoxCollider2D with their prefab fields (again: replaces).
void RegisterPhysicsComponents();

}  // namespace engine
