#pragma once

namespace brenlow::debug {

/// The states of the animated cursor.
enum class CursorStates : int {
    Idle = 0,
    Down = 1,
    Up = 2,
};

}  // namespace brenlow::debug
