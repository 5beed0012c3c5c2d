#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace brenlow::game {

class GameItem;

/// What the last stroke judged wrong did, for the feedback that tells the player why: whether and
/// where it first left the allowed region, and the targets it did not touch.
struct WrongTryInfo {
    /// True when the stroke left the allowed region.
    bool leftRegion = false;
    /// The world point where it first left the region (meaningful when leftRegion).
    engine::Vector2 exitPoint{0, 0};
    /// The targets it did not touch, in the scene's target order.
    std::vector<engine::Ref<GameItem>> missedTargets;
};

}  // namespace brenlow::game
