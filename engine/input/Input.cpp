#include "engine/input/Input.h"

#include <bitset>
#include <cstdint>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Object.h"
#include "engine/events/EventSource.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

constexpr int kKeyCount = 512;

// A key change, or (key < 0) a piece of typed text held in the queue's text buffer.
struct QueuedKey {
    int key;
    bool down;
    std::uint32_t textBegin = 0;
    std::uint32_t textLength = 0;
};

struct InputState {
    std::vector<PointerEvent> queuedPointer;
    std::vector<QueuedKey> queuedKeys;
    std::string queuedText;
    EventSource<const KeyEvent&> onKey;
    ITextReceiver* textFocus = nullptr;
    ObjectId textFocusId;  // set when the focus is an engine object, whose end ends the focus
    std::vector<PointerEvent> frameEvents;
    bool held = false;
    bool pressed = false;
    bool released = false;
    Vector2 position{0, 0};
    std::bitset<kKeyCount> keys, keysDown, keysUp;
    std::int64_t appliedFrame = -1;
    bool applied = false;
    bool multiTouch = true;
    bool cursorVisible = true;
};

InputState& S() {
    static InputState state;
    return state;
}

void FrameHook(void*) { Input::BeginFrame(); }
void EndHook(void*) { Input::EndFrame(); }

bool ValidKey(int key) { return key >= 0 && key < kKeyCount; }

}  // namespace

void Input::Install() {
    FrameLoop::AddHook(FramePhase::Input, &FrameHook, nullptr);
    FrameLoop::AddHook(FramePhase::EndOfFrame, &EndHook, nullptr);
}

void Input::BeginFrame() {
    InputState& s = S();
    const std::int64_t frame = Time::FrameCount();
    // Applied already when both the frame number and the end-of-frame marker say so: the number alone
    // would skip frames after Time::Reset, the marker alone needs the end-of-frame hook installed.
    if (s.applied && frame == s.appliedFrame) return;
    s.appliedFrame = frame;
    s.applied = true;

    s.pressed = s.released = false;
    s.keysDown.reset();
    s.keysUp.reset();
    s.frameEvents.clear();
    // Swap so the queue keeps its capacity and events queued by readers of this frame go to the next one.
    std::vector<PointerEvent> pointer;
    pointer.swap(s.queuedPointer);
    for (PointerEvent e : pointer) {
        if (e.down && !s.held) {
            e.kind = PointerEvent::Kind::Press;
            s.pressed = true;
        } else if (!e.down && s.held) {
            e.kind = PointerEvent::Kind::Release;
            s.released = true;
        } else {
            e.kind = PointerEvent::Kind::Move;
        }
        s.held = e.down;
        s.position = e.position;
        s.frameEvents.push_back(e);
    }
    pointer.clear();
    if (s.queuedPointer.empty()) s.queuedPointer.swap(pointer);

    // Keys and text in the order they came; the handlers may queue more, which waits for the next frame.
    std::vector<QueuedKey> keys;
    std::string text;
    keys.swap(s.queuedKeys);
    text.swap(s.queuedText);
    for (const QueuedKey& k : keys) {
        if (k.key < 0) {
            if (ITextReceiver* focus = TextFocus()) focus->OnTextInput(std::string_view(text).substr(k.textBegin, k.textLength));
            continue;
        }
        const auto i = static_cast<std::size_t>(k.key);
        const bool changed = s.keys[i] != k.down;
        if (k.down && !s.keys[i]) s.keysDown[i] = true;
        if (!k.down && s.keys[i]) s.keysUp[i] = true;
        s.keys[i] = k.down;
        if (changed) s.onKey.Invoke(KeyEvent{k.key, k.down});
    }
    // Hand the buffers back so the queue keeps its capacity (unless a handler queued into a new one).
    InputState& after = S();
    keys.clear();
    text.clear();
    if (after.queuedKeys.empty()) after.queuedKeys.swap(keys);
    if (after.queuedText.empty()) after.queuedText.swap(text);
}

void Input::EndFrame() { S().applied = false; }

void Input::Reset() {
    const bool multiTouch = S().multiTouch;
    S() = InputState{};
    S().multiTouch = multiTouch;
}

void Input::QueuePointer(Vector2 position, bool down) { S().queuedPointer.push_back({PointerEvent::Kind::Move, position, down}); }

void Input::QueueKey(int key, bool down) {
    if (!ValidKey(key)) return;
    S().queuedKeys.push_back({key, down});
    if (key == static_cast<int>(KeyCode::Escape)) S().queuedKeys.push_back({static_cast<int>(KeyCode::Back), down});
}

void Input::QueueText(std::string_view text) {
    InputState& s = S();
    if (text.empty() || s.queuedText.size() + text.size() > UINT32_MAX) return;
    s.queuedKeys.push_back({-1, false, static_cast<std::uint32_t>(s.queuedText.size()), static_cast<std::uint32_t>(text.size())});
    s.queuedText.append(text);
}

Event<const KeyEvent&>& Input::OnKeyEvent() { return S().onKey; }

void Input::SetTextFocus(ITextReceiver* receiver) {
    ITextReceiver* before = TextFocus();  // null when the holder is gone
    if (before == receiver) return;
    InputState& s = S();
    s.textFocus = receiver;
    const auto* object = dynamic_cast<const Object*>(receiver);
    s.textFocusId = object ? object->Id() : ObjectId{};
    // Told after the change, so either may move the focus again from its handler.
    if (before) before->OnTextFocus(false);
    if (receiver && S().textFocus == receiver) receiver->OnTextFocus(true);
}

void Input::ClearTextFocus(const ITextReceiver* receiver) {
    if (receiver && S().textFocus == receiver) SetTextFocus(nullptr);
}

ITextReceiver* Input::TextFocus() {
    InputState& s = S();
    if (s.textFocus && !s.textFocusId.IsNull() && !Object::IsAlive(s.textFocusId)) {
        s.textFocus = nullptr;  // gone: nobody to tell
        s.textFocusId = ObjectId{};
    }
    return s.textFocus;
}

bool Input::PointerHeld() { return S().held; }
bool Input::PointerPressedThisFrame() { return S().pressed; }
bool Input::PointerReleasedThisFrame() { return S().released; }
Vector2 Input::PointerPosition() { return S().position; }
const std::vector<PointerEvent>& Input::FrameEvents() { return S().frameEvents; }

bool Input::GetKey(int key) { return ValidKey(key) && S().keys[static_cast<std::size_t>(key)]; }
bool Input::GetKeyDown(int key) { return ValidKey(key) && S().keysDown[static_cast<std::size_t>(key)]; }
bool Input::GetKeyUp(int key) { return ValidKey(key) && S().keysUp[static_cast<std::size_t>(key)]; }

void Input::SetCursorVisible(bool visible) { S().cursorVisible = visible; }
bool Input::CursorVisible() { return S().cursorVisible; }

void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }
bool Input::MultiTouchEnabled() { return S().multiTouch; }

}  // namespace engine
