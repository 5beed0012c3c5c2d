#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"

namespace engine {
struct PointerEventData;
}

namespace brenlow::ui {
class PointerDownElement;
}

namespace brenlow::game {

/// A noise that follows movement, on the effects channel (FxSoundsController): every EraseDelta call
/// restarts a short fade that climbs by 0.02 a fixed step up to 0.2 and then dies away in three steps,
/// so a steady stream of calls keeps the noise up and it fades shortly after the calls stop.
///
/// With a touch area set, a press there starts the erase, each movement of it is an EraseDelta and the
/// release ends it, so the stroke's noise follows the finger. The fade advances in FixedUpdate rather
/// than as a routine started anew on every call, so a stroke's movements allocate nothing.
class EraseSoundPlayer : public engine::Behaviour {
public:
    /// The touch area whose strokes the noise follows (optional).
    engine::Ref<ui::PointerDownElement> m_InputHandler;

    /// Marks the stroke as started and starts the noise silently.
    void StartErase();
    /// Marks the stroke as ended.
    void EndErase();
    /// Restarts the fade (the movement amount is not used).
    void EraseDelta(float delta);

    /// True between StartErase and EndErase.
    bool Started() const { return mStarted; }
    /// The noise volume now.
    float LastVolume() const { return mLastVolume; }
    /// True while a fade runs.
    bool Fading() const { return mStep >= 0; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void step();
    void playNoise(float volume);
    void onDown(const engine::PointerEventData& pointer);
    void onDrag(const engine::PointerEventData& pointer);
    void onUp(const engine::PointerEventData& pointer);

    bool mStarted = false;
    float mLastVolume = 0;
    // The fade's next step (0..9 climbing, 10..12 dying away, 13 the end), or -1 without a fade.
    int mStep = -1;
    float mFadeOutPart = 0;
    engine::EventConnection mDownConnection;
    engine::EventConnection mDragConnection;
    engine::EventConnection mUpConnection;
};

}  // namespace brenlow::game
