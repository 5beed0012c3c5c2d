#pragma once

namespace engine {

/// How a tween or sequence repeats when it loops.
enum class LoopType {
    Restart,      ///< each pass starts again from the start value
    Yoyo,         ///< passes alternate forward and backward
    Incremental,  ///< each pass continues from where the previous one ended (tweeners only; sequences restart)
};

/// How a rotation tween reaches Euler end angles.
enum class RotateMode {
    Fast,           ///< each axis turns the shortest way (never more than 180 degrees)
    FastBeyond360,  ///< each axis turns by the plain difference, so 360 and more spin full turns
};

}  // namespace engine
