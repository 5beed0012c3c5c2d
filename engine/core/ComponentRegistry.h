#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/ComponentType.h"
#include "engine/core/FieldTraits.h"

namespace engine {

/// Every component type that prefabs and Instantiate can make, each listing its serialisable fields once.
///
///     ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D")
///         .Field("offset", &CircleCollider2D::offset)
///         .Field("radius", &CircleCollider2D::radius);
class ComponentRegistry {
public:
    /// Builder returned by Register.
    template <class T>
    class TypeBuilder {
    public:
        explicit TypeBuilder(ComponentType* type) : mType(type) {}
        /// Adds a field stored in a public member.
        template <class F, class Owner>
        TypeBuilder& Field(const std::string& name, F Owner::*member) {
            static_assert(std::is_base_of_v<Owner, T>);
            FieldInfo f;
            f.name = name;
            f.copy = [member](Component& d, const Component& s) {
                static_cast<T&>(d).*member = static_cast<const T&>(s).*member;
            };
            f.remap = [member](Component& c, const RefRemap& map) { FieldTraits<F>::Remap(static_cast<T&>(c).*member, map); };
            f.read = [member](Component& c, const nlohmann::json& j, const FieldContext& ctx, std::string& error) {
                return FieldTraits<F>::Read(static_cast<T&>(c).*member, j, ctx, error);
            };
            f.write = [member](const Component& c, const FieldContext& ctx) {
                return FieldTraits<F>::Write(static_cast<const T&>(c).*member, ctx);
            };
            Add(std::move(f));
            return *this;
        }
        /// Adds a field reached through a getter and a setter (for private state).
        template <class F>
        TypeBuilder& Property(const std::string& name, F (T::*getter)() const, void (T::*setter)(F)) {
            FieldInfo f;
            f.name = name;
            f.copy = [getter, setter](Component& d, const Component& s) {
                (static_cast<T&>(d).*setter)((static_cast<const T&>(s).*getter)());
            };
            f.remap = [getter, setter](Component& c, const RefRemap& map) {
                F v = (static_cast<T&>(c).*getter)();
                FieldTraits<std::decay_t<F>>::Remap(v, map);
                (static_cast<T&>(c).*setter)(v);
            };
            f.read = [setter](Component& c, const nlohmann::json& j, const FieldContext& ctx, std::string& error) {
                std::decay_t<F> v{};
                if (!FieldTraits<std::decay_t<F>>::Read(v, j, ctx, error)) return false;
                (static_cast<T&>(c).*setter)(v);
                return true;
            };
            f.write = [getter](const Component& c, const FieldContext& ctx) {
                return FieldTraits<std::decay_t<F>>::Write((static_cast<const T&>(c).*getter)(), ctx);
            };
            Add(std::move(f));
            return *this;
        }
        /// Takes over the fields of an already registered base type.
        template <class B>
        TypeBuilder& Base() {
            static_assert(std::is_base_of_v<B, T>);
            if (const ComponentType* base = ComponentRegistry::Find(typeid(B))) {
                for (const FieldInfo& f : base->fields) Add(f);
            }
            return *this;
        }

    private:
        void Add(FieldInfo f) {
            for (auto& existing : mType->fields) {
                if (existing.name == f.name) {
                    existing = std::move(f);
                    return;
                }
            }
            mType->fields.push_back(std::move(f));
        }
        ComponentType* mType;
    };

    /// Registers T under `name` (again: replaces the earlier entry) and returns a builder for its fields.
    template <class T>
    static TypeBuilder<T> Register(const std::string& name) {
        ComponentType type;
        type.name = name;
        type.type = typeid(T);
        if constexpr (std::is_base_of_v<Transform, T>) {
            type.isTransform = true;
            type.add = [](GameObject*) -> Component* { return nullptr; };
            type.makeObject = [](const std::string& objectName) { return GameObject::CreateWith<T>(objectName); };
        } else {
            type.add = [](GameObject* go) -> Component* { return go->AddComponent<T>(); };
        }
        return TypeBuilder<T>(Insert(std::move(type)));
    }

    /// The type registered under a name, or null.
    static const ComponentType* FindByName(const std::string& name);
    /// The type registered for a C++ type, or null.
    static const ComponentType* Find(std::type_index type);
    /// The registered type of a component's dynamic type, or null.
    static const ComponentType* Of(const Component& component);

private:
    static ComponentType* Insert(ComponentType type);
};

}  // namespace engine
