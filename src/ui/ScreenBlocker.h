#pragma once

#include <string>

#include "ads/IScreenBlocker.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Transform;
}

namespace brenlow::ui {

/// Marks the full-screen object that swallows every touch while it is active (its transparent
/// image catches the pointer).
class ScreenBlocker : public engine::Behaviour, public ads::IScreenBlocker {
public:
    /// Activates (true) or deactivates the blocker.
    void SetBlocking(bool block) override;
    /// Builds the blocker over everything built before it under `canvas`, inactive.
    static ScreenBlocker* Build(engine::Transform* canvas, const std::string& object);
};

}  // namespace brenlow::ui
