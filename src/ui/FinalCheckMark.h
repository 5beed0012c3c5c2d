#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class Image;
}

namespace brenlow::ui {

/// The large check mark played over a solved level; it stays shown until the next level starts.
class FinalCheckMark : public engine::Behaviour {
public:
    /// The check mark picture.
    engine::Ref<engine::Image> imgSpr;

    /// Activates and pops the check mark in from 1.5× over 0.5 s, then calls back.
    void ShowAnim(std::function<void()> complete);

protected:
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    void kill();

    engine::SequenceRef mSeq;
};

}  // namespace brenlow::ui
