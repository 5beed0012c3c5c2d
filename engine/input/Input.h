#pragma once

#include <string_view>
#include <vector>

#include "engine/events/Event.h"
#include "engine/input/ITextReceiver.h"
#include "engine/input/KeyCode.h"
#include "engine/input/KeyEvent.h"
#include "engine/input/PointerEvent.h"
#include "engine/math/Math.h"

namespace engine {

/// The per-frame state of the primary pointer (left mouse button or first touch) and the keyboard,
/// and the typed text that goes to the text focus.
///
/// Backends and scripts queue events at any time; they are applied together at the start of the next
/// frame, in FramePhase::Input, by the hook that Install() registers. Everything that reads input in
/// that phase (the UI event system) must install its hook after Input::Install(), or call
/// Input::BeginFrame() first itself: BeginFrame applies the queue once per frame, so whichever hook
/// runs first brings this frame's state up to date and the later calls do nothing.
class Input {
public:
    /// Registers the Input-phase and end-of-frame hooks (idempotent). Call before any other Input-phase hook is added.
    static void Install();
    /// Applies the queued events for the current frame (Time::FrameCount()); later calls in the same frame do nothing.
    static void BeginFrame();
    /// Marks the frame's events as done, so the next BeginFrame applies the queue (the end-of-frame hook calls it).
    static void EndFrame();
    /// Clears all state, the queue and the frame marker (tests).
    static void Reset();

    /// Queues a primary-pointer sample: its position (screen pixels, bottom-left origin) and whether it is down.
    static void QueuePointer(Vector2 position, bool down);
    /// Queues a key going down or up. Key codes outside 0..511 are ignored. Escape is the desktop's
    /// back action: it is delivered as Escape and then Back.
    static void QueueKey(int key, bool down);
    /// QueueKey for a KeyCode.
    static void QueueKey(KeyCode key, bool down) { QueueKey(static_cast<int>(key), down); }
    /// Queues typed text (UTF-8); it goes to the text focus at the next frame, in order with the keys
    /// queued around it, and is dropped when nothing holds the focus then. Empty text is ignored.
    static void QueueText(std::string_view text);

    /// Raised for every key change as the frame's events are applied, in the order they were queued
    /// (a key repeat that changes nothing is not raised). Subscribers remove themselves when they go.
    static Event<const KeyEvent&>& OnKeyEvent();

    /// Gives the text focus to `receiver` (null: nobody); the receiver that loses it and the one that
    /// gains it are told (ITextReceiver::OnTextFocus), nobody when it stays with the same one. A
    /// receiver that is an engine object loses the focus by itself once destroyed (untold); any other
    /// must clear it before it goes. A press on the interface outside the focused object clears it.
    static void SetTextFocus(ITextReceiver* receiver);
    /// Clears the text focus if `receiver` holds it (for a receiver that goes away).
    static void ClearTextFocus(const ITextReceiver* receiver);
    /// The receiver holding the text focus, or null.
    static ITextReceiver* TextFocus();

    /// The primary pointer is down at the end of this frame's events.
    static bool PointerHeld();
    /// It went down during this frame's events (also when it went up again in the same frame).
    static bool PointerPressedThisFrame();
    /// It went up during this frame's events (also when it went down in the same frame).
    static bool PointerReleasedThisFrame();
    /// Its last known position: screen pixels, bottom-left origin, y up.
    static Vector2 PointerPosition();
    /// The pointer events applied this frame, in order (a press and release queued within one frame both appear).
    static const std::vector<PointerEvent>& FrameEvents();

    /// The key is held at the end of this frame's events.
    static bool GetKey(int key);
    /// The key went down this frame.
    static bool GetKeyDown(int key);
    /// The key went up this frame.
    static bool GetKeyUp(int key);
    /// GetKey for a KeyCode.
    static bool GetKey(KeyCode key) { return GetKey(static_cast<int>(key)); }
    /// GetKeyDown for a KeyCode.
    static bool GetKeyDown(KeyCode key) { return GetKeyDown(static_cast<int>(key)); }
    /// GetKeyUp for a KeyCode.
    static bool GetKeyUp(KeyCode key) { return GetKeyUp(static_cast<int>(key)); }

    /// Shows or hides the system's mouse pointer (the window applies it each frame; shown by default).
    static void SetCursorVisible(bool visible);
    /// Whether the system's mouse pointer is shown.
    static bool CursorVisible();

    /// Whether touches beyond the first are reported (the desktop has one pointer; kept for the game's setting).
    static void SetMultiTouchEnabled(bool enabled);
    /// The multi-touch setting (on by default).
    static bool MultiTouchEnabled();
};

}  // namespace engine
