#pragma once

namespace engine {
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace brenlow::services {

class InternetChecker;

/// Builds the sliding no-connection panel in the game's look: a white rounded card under the top
/// panel with the no-connection icon and one line of body text. It is built shown; the checker moves
/// it to its hidden place and deactivates it when it starts.
class NoConnectionPanel {
public:
    /// The parts the checker drives.
    struct Parts {
        engine::RectTransform* panel = nullptr;  ///< the card (anchored top-centre)
        engine::Text* text = nullptr;            ///< its label
    };

    /// The card's height on the reference canvas (two lines of body text with padding).
    static constexpr float kHeight = 176;

    NoConnectionPanel() = delete;
    /// Builds the card under `canvasRoot` (a full-screen rect of the 1080×1920 canvas).
    static Parts Build(engine::Transform* canvasRoot);
    /// Builds the card and hands it to `checker` (call before the checker is created or activated).
    static void Attach(InternetChecker& checker, engine::Transform* canvasRoot);
};

}  // namespace brenlow::services
