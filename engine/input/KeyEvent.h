#pragma once

namespace engine {

/// One key change applied at the start of a frame, in the order it happened.
struct KeyEvent {
    /// The key code (a KeyCode value, or the ASCII code of a letter or digit).
    int key = 0;
    /// True when the key went down, false when it went up.
    bool down = false;
};

}  // namespace engine
