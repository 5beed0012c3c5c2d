#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class SpriteRenderer;
}

namespace brenlow::game {

/// A small check mark in the world: pops in from 1.3× while fading in, holds, shrinks away while
/// fading out, and then makes its object inactive (1.2 s in all). Plays whenever its object becomes active.
class CheckMark : public engine::Behaviour {
public:
    /// The check mark picture.
    engine::Ref<engine::SpriteRenderer> imgSpr;

    /// Plays the pop-up from the start.
    void ShowAnim();
    /// Stops the pop-up where it is (no completion).
    void Kill();
    /// True while the pop-up runs.
    bool IsPlaying() const { return mSeq.IsActive(); }

protected:
    void OnEnable() override { ShowAnim(); }
    void OnDisable() override { Kill(); }
    void OnDestroy() override { Kill(); }

private:
    engine::SequenceRef mSeq;
};

}  // namespace brenlow::game
