#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class SpriteRenderer;
}

namespace brenlow::game {

/// A mark in the world that tells the player something once: it pops in from `popFrom` times its size
/// while fading in, holds, then grows or shrinks to `endScale` while fading out, and makes its object
/// inactive. The mark where a stroke left the region and the pulse around a missed target are such
/// marks. Plays whenever its object becomes active.
class FeedbackMark : public engine::Behaviour {
public:
    /// The mark's picture.
    engine::Ref<engine::SpriteRenderer> imgSpr;
    /// Scale at which it appears.
    float popFrom = 1.6f;
    /// Seconds it takes to reach its size and full opacity.
    float popTime = 0.2f;
    /// Seconds it holds at full opacity.
    float hold = 0.5f;
    /// Scale at which it has faded away.
    float endScale = 1.0f;
    /// Seconds of the fade out.
    float fadeTime = 0.6f;

    /// Places the mark at a world position and plays it from the start (activating it).
    void ShowAt(engine::Vector3 worldPos);
    /// Plays it from the start.
    void Play();
    /// Stops it where it is (no completion).
    void Kill();
    /// True while it plays.
    bool IsPlaying() const { return mSeq.IsActive(); }
    /// Seconds from the start to the end of the fade.
    float Duration() const { return popTime + hold + fadeTime; }

protected:
    void OnEnable() override { Play(); }
    void OnDisable() override { Kill(); }
    void OnDestroy() override { Kill(); }

private:
    engine::SequenceRef mSeq;
};

}  // namespace brenlow::game
