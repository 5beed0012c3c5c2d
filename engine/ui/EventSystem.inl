#pragma once
// Template members of EventSystem; included from EventSystem.h only.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

template <class I>
GameObject* EventSystem::FindHandler(GameObject* go) {
    for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) {
        GameObject* o = t->GetGameObject();
        if (!o->ActiveInHierarchy()) continue;
        for (const auto& c : o->Components()) {
            if (!dynamic_cast<I*>(c.get()) || World::IsPendingDestroy(c.get())) continue;
            const auto* b = dynamic_cast<const Behaviour*>(c.get());
            if (!b || b->Enabled()) return o;
        }
    }
    return nullptr;
}

}  // namespace engine
