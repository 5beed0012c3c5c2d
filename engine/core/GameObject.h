#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;

/// A node of a scene: a transform, a name, a tag, a layer, children and components.
class GameObject : public Object {
public:
    ~GameObject() override;

    /// Creates an active game object with a plain Transform, as a child of `parent` (a scene root if null).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// Creates an active game object whose transform is of type TTransform (e.g. a RectTransform).
    template <class TTransform>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    /// The object's transform (never null).
    Transform* GetTransform() const { return mTransform; }
    /// The scene the object belongs to.
    Scene* GetScene() const { return mScene; }

    /// Tag ("Untagged" by default).
    const std::string& Tag() const { return mTag; }
    /// Sets the tag.
    void SetTag(std::string tag) { mTag = std::move(tag); }
    /// True when tagged `tag`.
    bool CompareTag(const std::string& tag) const { return mTag == tag; }
    /// Layer number 0..31.
    int Layer() const { return mLayer; }
    /// Sets the layer.
    void SetLayer(int layer) { mLayer = layer; }

    /// The object's own active switch.
    bool ActiveSelf() const { return mActiveSelf; }
    /// True when it and every ancestor are active.
    bool ActiveInHierarchy() const;
    /// Switches the object on or off, with Awake/OnEnable or OnDisable on the affected behaviours.
    void SetActive(bool active);

    /// Adds a component of type T, constructed with `args`; Awake and OnEnable run now if the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    /// The first component of type T (or derived), or null.
    template <class T>
    T* GetComponent() const;
    /// Every component of type T (or derived), in order.
    template <class T>
    std::vector<T*> GetComponents() const;
    /// First T on this object or a descendant (pre-order); inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and its descendants (pre-order).
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// First T on this object or an ancestor.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    /// The components in order; the transform is first.
    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }

    /// First active object with this name in any loaded scene, or null.
    static GameObject* Find(const std::string& name);
    /// First active object with this tag, or null.
    static GameObject* FindWithTag(const std::string& tag);
    /// Every active object with this tag.
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    /// True while Destroy has been called and the end of frame has not yet come.
    bool IsPendingDestroy() const { return mPendingDestroy; }

private:
    friend class World;
    friend class Transform;
    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> component);
    void VisitComponents(bool includeInactive, const std::function<bool(Component*)>& visit) const;
    template <class T>
    static void CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out);

    Transform* mTransform = nullptr;
    Scene* mScene = nullptr;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mPendingDestroy = false;
    bool mDestroying = false;
    std::vector<std::unique_ptr<Component>> mComponents;
};

/// First object of type T (a component type) in any loaded scene, or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
/// Every object of type T in every loaded scene.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

/// Destroys a game object (with its children) or a component at the end of the frame.
void Destroy(Object* object);
/// Destroys a game object or component at once.
void DestroyImmediate(Object* object);
/// Copies a template tree with its components and fields; references inside the tree point to the copies.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
/// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine

#include "engine/core/GameObject.inl"
