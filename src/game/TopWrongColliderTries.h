#pragma once

namespace brenlow::game {

/// How often the strokes on one scene missed one target spot.
struct TopWrongColliderTries {
    /// The target number (from the target's object name); -1 until set.
    int ItemID = -1;
    /// Failed strokes that did not touch this target.
    int Count = 0;
};

}  // namespace brenlow::game
