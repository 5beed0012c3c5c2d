#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace brenlow::services {

/// A weak reference to a component through one of the interfaces it implements: reads as null once
/// the component is gone, so a service never calls into a destroyed view or button.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    /// References `target`; null when it is none or not a component.
    explicit InterfaceRef(I* target) : mTarget(dynamic_cast<engine::Component*>(target)) {}

    /// The target, or null when none was set or it was destroyed.
    I* Get() const { return dynamic_cast<I*>(mTarget.Get()); }
    /// True when this refers to `target` (a live one).
    bool Refers(const I* target) const { return target && Get() == target; }

private:
    engine::Ref<engine::Component> mTarget;
};

}  // namespace brenlow::services
