#pragma once

#include "engine/core/Behaviour.h"

namespace brenlow::ui {

/// Keeps the portrait layout whole on every window: windows taller than the reference keep its width
/// (the picture area grows), wider ones keep its height (the panels never get squeezed).
class CanvasAspectMatch : public engine::Behaviour {
public:
    /// The scaler's match for a screen of `width` × `height` pixels against a reference size.
    static float MatchFor(float width, float height, float refWidth, float refHeight);

protected:
    void Awake() override { apply(); }
    void Update() override { apply(); }

private:
    void apply();
};

}  // namespace brenlow::ui
