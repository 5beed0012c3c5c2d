#pragma once

#include "engine/math/Math.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerInput.h"

namespace engine {

class GameObject;

/// Routes the primary pointer to the interface once per frame: the top-most raycast-target graphic
/// under the pointer is hit, and pointer down, up, click and drag go to the first object from the hit
/// upwards whose enabled components implement each handler interface (every such component on that
/// object is called). A click goes to the press's click target when the pointer lifts over it again,
/// or when it lifts without ever having left the spot it went down on (within the drag threshold):
/// a finger held still taps what it pressed even if that moved away under it meanwhile (a popup's
/// window still popping in). A pointer that slid off its spot and lifts elsewhere cancels the click,
/// unless it lifts inside the rectangle the target had when pressed and the target, still sitting
/// there, has only shrunk away from that spot since (a button's press animation), with nothing over it.
class EventSystem {
public:
    /// The event system the frame loop drives.
    static EventSystem& Current();
    /// True when the pointer's last known position is over a raycast-target graphic.
    static bool IsPointerOverUI();

    /// Pixels the pointer must move from its press before a drag begins.
    float dragThreshold = 10;

    /// Consumes one frame of pointer input and calls the handlers.
    void Process(const PointerInput& input);
    /// Forgets any press in progress without calling handlers (scene changes, tests).
    void Reset();
    /// True when this system's last pointer position is over a raycast-target graphic.
    bool PointerOverUI() const;
    /// The pointer state handlers last saw.
    const PointerEventData& Pointer() const { return mData; }
    /// True while a press is being tracked.
    bool IsPressing() const { return mPressing; }

    /// The first object from `go` upwards with an enabled component implementing I, or null.
    template <class I>
    static GameObject* FindHandler(GameObject* go);

private:
    void Press();
    void Move();
    void Release();
    bool ReleasedOnClickTarget(GameObject* hit, GameObject* click) const;

    PointerEventData mData;
    Ref<GameObject> mClickTarget;
    // The click target's screen rectangle when it was pressed; empty when it has none.
    Rect mClickRect;
    bool mPressing = false;
    bool mLeftPressSpot = false;  // the pointer moved at least the drag threshold away from its press
    bool mHasPosition = false;
};

}  // namespace engine

#include "engine/ui/EventSystem.inl"
