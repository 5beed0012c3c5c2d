#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace brenlow::ui {

struct MainCanvasParts;

/// The screens and panels of the main canvas, one row each, in drawing order. The canvas builder makes
/// and wires them from it, MainCanvasParts::Get<T>() and UIManager::Get<T>() hand them out by type, and
/// RegisterUIScreenComponents registers their component types. UIScreenRegistry.cpp says how to add one.
class UIScreenRegistry {
public:
    /// One screen or panel.
    struct Row {
        std::string object;   ///< the name of its root object
        std::string type;     ///< its component's registered type name (prefabs, Instantiate)
        std::type_index key;  ///< its component's C++ type: the key of Get<T>()
        /// Builds it, asleep, under the canvas root with the root object named `object`.
        std::function<engine::Component*(engine::Transform* canvas, const std::string& object)> build;
        /// Registers its component type under `type` with its fields.
        std::function<void()> registerType;
        /// Connects it to the rest of the canvas and to the services that drive it; may be empty.
        std::function<void(engine::Component& screen, const MainCanvasParts& parts)> wire;
    };

    UIScreenRegistry() = delete;

    /// Every row, in drawing order (later rows draw over earlier ones).
    static const std::vector<Row>& Rows();
    /// The index of the row whose component type is `type`, or −1.
    static int IndexOf(std::type_index type);
    /// The index of the row for T, or −1.
    template <class T>
    static int IndexOf() {
        static const int index = IndexOf(typeid(T));
        return index;
    }
};

}  // namespace brenlow::ui
