#pragma once
// Template members of GameObject; included from GameObject.h only.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return mGameObject->GetComponent<T>();
}

template <class TTransform>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    auto* go = new GameObject(std::move(name));
    go->AttachComponent(std::unique_ptr<Component>(new TTransform()));
    World::AdoptNewObject(go, parent);
    return go;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(!std::is_base_of_v<Transform, T>, "a game object has exactly one transform");
    T* component = new T(std::forward<Args>(args)...);
    AttachComponent(std::unique_ptr<Component>(component));
    World::OnComponentAdded(component);
    return component;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : mComponents) {
        if (c->mPendingDestroy) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : mComponents) {
        if (c->mPendingDestroy) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !go->ActiveInHierarchy()) return;
    for (const auto& c : go->mComponents) {
        if (c->mPendingDestroy) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (Transform* child : go->mTransform->Children()) CollectInChildren(child->GetGameObject(), includeInactive, out);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitComponents(includeInactive, [&found](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(this, includeInactive, out);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = mTransform; t; t = t->Parent()) {
        GameObject* go = t->GetGameObject();
        if (!includeInactive && !go->ActiveInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::VisitAllComponents(includeInactive, [&found](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::VisitAllComponents(includeInactive, [&out](Component* c) {
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace engine
