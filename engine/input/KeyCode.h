#pragma once

namespace engine {

/// Keys the game and the desktop backend know. Letters and digits carry their lower-case ASCII codes,
/// Backspace, Return, Escape and Space theirs; the rest sit above the ASCII range. `Back` is the
/// platform's back action: on the desktop it is the Escape key, which Input delivers as both Escape
/// and Back (in the window and headless alike).
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F11 = 292,
    Back = 300,
};

}  // namespace engine
