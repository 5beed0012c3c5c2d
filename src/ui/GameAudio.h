#pragma once

namespace engine {
class Transform;
}

namespace brenlow::ui {

class FxSoundsController;
class MusicController;
class SoundsController;

/// Builds the game's three audio controllers with their sources and the package's clips
/// (assets/sounds): the looped music, which starts at once (muted while music is off), the interface
/// sounds and the effects channel.
class GameAudio {
public:
    /// The controllers built.
    struct Parts {
        MusicController* music = nullptr;    ///< on "MusicController"
        SoundsController* sounds = nullptr;  ///< on "SoundsController"
        FxSoundsController* fx = nullptr;    ///< on "FxSoundsController"
    };

    GameAudio() = delete;

    /// Builds the three objects under `parent` (a root when null); they wake with their parent.
    static Parts Build(engine::Transform* parent);
};

}  // namespace brenlow::ui
