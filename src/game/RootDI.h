#pragma once

#include "engine/core/Behaviour.h"

namespace brenlow::game {

/// Sits at the root of the main scene and wires the long-lived services to each other when the
/// scene is created, before any of them starts.
class RootDI : public engine::Behaviour {
protected:
    void Awake() override;
};

}  // namespace brenlow::game
