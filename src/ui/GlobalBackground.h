#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace brenlow::ui {

/// The fader: a full-screen opaque image above the level that hides scene changes. Showing is
/// always instant; hiding fades it out.
class GlobalBackground : public engine::Behaviour {
public:
    /// A completion callback; empty for none.
    using Action = std::function<void()>;

    /// Builds the fader (the screen ground's colour, catching touches) under `canvas`, hidden.
    static GlobalBackground* Build(engine::Transform* canvas, const std::string& object);

    /// Covers the screen in this very frame.
    void ShowNow();
    /// Covers the screen at once (if not already) and calls back at once.
    void Show(Action completeCallback);
    /// Fades the fader out over 0.3 s, then deactivates it and calls back; at once when already hidden.
    void Hide(Action completeCallback);
    /// Sets the image's alpha, keeping its colour.
    void SetColorAlpha(float val);
    /// Stops a running fade without calling its callback.
    void Kill();
    /// True while the fader counts as shown (a hide in progress counts as hidden).
    bool IsShowed() const { return mShowed; }

protected:
    void Awake() override;
    void OnDisable() override { Kill(); }
    void OnDestroy() override { Kill(); }

private:
    engine::Image* Img();

    engine::Ref<engine::Image> mImg;
    bool mShowed = false;
    engine::TweenRef mSeq;
};

}  // namespace brenlow::ui
