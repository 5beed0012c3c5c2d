#pragma once

namespace brenlow::ui {

/// Registers every screen and interface component of the game with its prefab fields (again: replaces).
void RegisterUIScreenComponents();

}  // namespace brenlow::ui
