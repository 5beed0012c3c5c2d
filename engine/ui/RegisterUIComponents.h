#pragma once

namespace engine {

/// Registers RectTransform and every interface component with their prefab fields (again: replaces).
void RegisterUIComponents();

}  // namespace engine
