#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Transform;
}

namespace brenlow::ui {

/// The full-screen container over every screen that the fake ad provider shows its placeholder ad in.
/// It draws nothing itself and stays active, so the provider can find it by name.
class FakeAdsContainer : public engine::Behaviour {
public:
    /// Builds the empty container stretched over `canvas`.
    static FakeAdsContainer* Build(engine::Transform* canvas, const std::string& object);
};

}  // namespace brenlow::ui
