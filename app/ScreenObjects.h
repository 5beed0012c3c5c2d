#pragma once

#include <string>

namespace engine {
class ITextReceiver;
}

namespace quarrow {

/// What the scenario driver asks about named objects as the player meets them: is a UI object there
/// to tap, how many objects carry a name, which one takes typed text.
class ScreenObjects {
public:
    /// Where the best UI object of a name stands, from nothing there to ready for a tap.
    enum class Standing {
        Missing,  ///< no active UI object of that name
        Hidden,   ///< active, but off screen, faded out or masked away
        Locked,   ///< visible, but its button is not interactable
        Covered,  ///< visible, but a tap at its centre reaches something else in front of it
        Ready,    ///< visible, and its button (if it has one) takes taps
    };
    /// The standing and, below Ready, one line saying why.
    struct Check {
        Standing standing = Standing::Missing;
        std::string why;
        /// Visible on screen (Locked, Covered or Ready).
        bool Visible() const { return standing >= Standing::Locked; }
    };

    /// The best standing among the active UI objects named `name`.
    static Check Look(const std::string& name);
    /// How many active objects, world or UI, are named `name`.
    static int CountActive(const std::string& name);
    /// The first active object named `name` that takes typed text, or null.
    static engine::ITextReceiver* TextReceiver(const std::string& name);
};

}  // namespace quarrow
