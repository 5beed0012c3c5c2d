#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

/// Something attached to a game object. Owned by its game object.
class Component : public Object {
public:
    /// The game object this component is attached to (never null while the component lives).
    GameObject* GetGameObject() const { return mGameObject; }
    /// The transform of the game object.
    Transform* GetTransform() const;
    /// The game object's tag.
    const std::string& Tag() const;
    /// True when the game object is tagged `tag`.
    bool CompareTag(const std::string& tag) const;
    /// The first component of type T on the same game object, or null.
    template <class T>
    T* GetComponent() const;
    /// Registered type name of this component ("" when the type is not registered).
    const std::string& TypeName() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* mGameObject = nullptr;
    bool mPendingDestroy = false;
    bool mDestroying = false;
};

}  // namespace engine
// GetComponent<T> is defined in GameObject.inl; include GameObject.h to call it.
