/*
 * Forwards tag and transform queries to the owning game object without a null check, so the
 * component must already be attached; the type name comes from the registry.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform* Component::GetTransform() const { return mGameObject->GetTransform(); }

const std::string& Component::Tag() const { return mGameObject->Tag(); }

bool Component::CompareTag(const std::string& tag) const { return mGameObject->CompareTag(tag); }

const std::string& Component::TypeName() const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string none;
    const ComponentType* type = ComponentRegistry::Of(*this);
    return type ? type->name : none;
}

}  // namespace engine
