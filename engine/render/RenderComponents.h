#pragma once

namespace engine {

/// Registers Camera, SpriteRenderer and LineRenderer with their prefab fields (again: replaces).
void RegisterRenderComponents();

}  // namespace engine
