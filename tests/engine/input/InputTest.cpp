#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/CoreTestSupport.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

class InputTest : public quarrow::test::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        Input::Reset();
        Input::Install();
    }
    void TearDown() override {
        Input::Reset();
        CoreFixture::TearDown();
    }
};

struct Sample {
    Vector2 position;
    bool down;
};

struct PointerFrame {
    std::vector<Sample> queued;  // queued before the frame runs
    bool held, pressed, released;
    Vector2 position;
    std::vector<PointerEvent::Kind> kinds;
};

using K = PointerEvent::Kind;

// What a later Input-phase hook (the UI event system) sees.
struct Seen {
    bool pressed = false;
    bool released = false;
    std::size_t events = 0;
};
Seen sSeen;
void LaterHook(void*) {
    Input::BeginFrame();  // a hook may bring input up to date itself; the frame is applied only once
    sSeen = {Input::PointerPressedThisFrame(), Input::PointerReleasedThisFrame(), Input::FrameEvents().size()};
}

// The least text field: keeps what it is typed, and the keys it hears while it holds the focus, in
// the order they come.
class TextSink : public Behaviour, public ITextReceiver {
public:
    std::string transcript;
    std::string echo;  // typed back into the queue when text arrives (it must wait for the next frame)
    bool clearsFocus = true;

    void OnTextInput(std::string_view text) override {
        transcript += "[" + std::string(text) + "]";
        if (!echo.empty()) Input::QueueText(std::exchange(echo, {}));
    }
    void OnKey(const KeyEvent& e) {
        if (Input::TextFocus() == this) transcript += "<" + std::to_string(e.key) + (e.down ? "+" : "-") + ">";
    }

protected:
    void Awake() override { mKeys = Input::OnKeyEvent().Connect(this, &TextSink::OnKey); }
    void OnDestroy() override {
        if (clearsFocus) Input::ClearTextFocus(this);
    }

private:
    EventConnection mKeys;
};

// A receiver that is no engine object: it must clear the focus itself.
struct PlainSink : ITextReceiver {
    std::string got;
    void OnTextInput(std::string_view text) override { got += text; }
};

}  // namespace

TEST_F(InputTest, PointerFlagsFollowTheFrames) {
    const std::vector<PointerFrame> frames = {
        {{}, false, false, false, {0, 0}, {}},
        {{{{10, 20}, false}}, false, false, false, {10, 20}, {K::Move}},  // hover
        {{{{11, 21}, true}}, true, true, false, {11, 21}, {K::Press}},
        {{}, true, false, false, {11, 21}, {}},                           // held, nothing new
        {{{{12, 22}, true}, {{13, 23}, true}}, true, false, false, {13, 23}, {K::Move, K::Move}},
        {{{{14, 24}, false}}, false, false, true, {14, 24}, {K::Release}},
        {{}, false, false, false, {14, 24}, {}},
        // A tap inside one frame: pressed and released both report, the pointer ends up not held.
        {{{{30, 40}, true}, {{30, 40}, false}}, false, true, true, {30, 40}, {K::Press, K::Release}},
        // Release then press again within one frame: held at the end, both flags set.
        {{{{1, 1}, true}}, true, true, false, {1, 1}, {K::Press}},
        {{{{2, 2}, false}, {{3, 3}, true}}, true, true, true, {3, 3}, {K::Release, K::Press}},
    };
    int index = 0;
    for (const PointerFrame& f : frames) {
        for (const Sample& s : f.queued) Input::QueuePointer(s.position, s.down);
        FrameLoop::RunFrames(1);
        SCOPED_TRACE("frame " + std::to_string(index++));
        EXPECT_EQ(Input::PointerHeld(), f.held);
        EXPECT_EQ(Input::PointerPressedThisFrame(), f.pressed);
        EXPECT_EQ(Input::PointerReleasedThisFrame(), f.released);
        EXPECT_EQ(Input::PointerPosition(), f.position);
        std::vector<K> kinds;
        for (const PointerEvent& e : Input::FrameEvents()) kinds.push_back(e.kind);
        EXPECT_EQ(kinds, f.kinds);
    }
}

TEST_F(InputTest, KeysDownHeldAndUp) {
    struct KeyFrame {
        std::vector<std::pair<KeyCode, bool>> queued;
        KeyCode key;
        bool held, down, up;
    };
    const std::vector<KeyFrame> frames = {
        {{{KeyCode::Space, true}}, KeyCode::Space, true, true, false},
        {{}, KeyCode::Space, true, false, false},
        {{{KeyCode::Space, true}}, KeyCode::Space, true, false, false},  // key repeat is not a new press
        {{{KeyCode::Space, false}}, KeyCode::Space, false, false, true},
        {{{KeyCode::Escape, true}, {KeyCode::Escape, false}}, KeyCode::Escape, false, true, true},
        {{{KeyCode::A, true}, {KeyCode::F11, true}}, KeyCode::F11, true, true, false},
        {{}, KeyCode::A, true, false, false},
    };
    int index = 0;
    for (const KeyFrame& f : frames) {
        for (auto [key, down] : f.queued) Input::QueueKey(key, down);
        FrameLoop::RunFrames(1);
        SCOPED_TRACE("frame " + std::to_string(index++));
        EXPECT_EQ(Input::GetKey(f.key), f.held);
        EXPECT_EQ(Input::GetKeyDown(f.key), f.down);
        EXPECT_EQ(Input::GetKeyUp(f.key), f.up);
    }
    EXPECT_TRUE(Input::GetKey('a'));  // letters are their ASCII codes
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    Input::QueueKey(-1, true);
    Input::QueueKey(100000, true);
    FrameLoop::RunFrames(1);
    EXPECT_FALSE(Input::GetKey(-1));
    EXPECT_FALSE(Input::GetKeyDown(100000));
}

TEST_F(InputTest, EventsWaitForTheNextFrameAndLaterHooksSeeThisFrame) {
    FrameLoop::AddHook(FramePhase::Input, &LaterHook);
    Input::QueuePointer({5, 5}, true);
    EXPECT_FALSE(Input::PointerHeld());  // nothing applies before the frame
    FrameLoop::RunFrames(1);
    EXPECT_TRUE(sSeen.pressed);
    EXPECT_EQ(sSeen.events, 1u);

    Input::QueuePointer({6, 6}, false);
    FrameLoop::RunFrames(1);
    EXPECT_TRUE(sSeen.released);
    EXPECT_FALSE(sSeen.pressed);
    FrameLoop::RemoveHook(FramePhase::Input, &LaterHook);
}

TEST_F(InputTest, ResetClearsStateAndQueueButKeepsTheMultiTouchSetting) {
    Input::SetMultiTouchEnabled(false);
    Input::QueuePointer({1, 1}, true);
    Input::QueueKey(KeyCode::Return, true);
    FrameLoop::RunFrames(1);
    Input::QueuePointer({2, 2}, false);
    Input::Reset();
    FrameLoop::RunFrames(1);
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerReleasedThisFrame());
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    EXPECT_TRUE(Input::FrameEvents().empty());
    EXPECT_FALSE(Input::MultiTouchEnabled());
    Input::SetMultiTouchEnabled(true);
}

TEST_F(InputTest, EscapeIsAlsoTheBackActionAndEveryKeyChangeIsRaisedInOrder) {
    std::vector<std::pair<int, bool>> seen;
    const int key = 0;
    auto connection = Input::OnKeyEvent().Connect(&key, [&](const KeyEvent& e) { seen.emplace_back(e.key, e.down); });
    Input::QueueKey(KeyCode::A, true);
    Input::QueueKey(KeyCode::Escape, true);
    Input::QueueKey(KeyCode::A, true);  // a repeat changes nothing and is not raised
    FrameLoop::RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Back));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Input::QueueKey(KeyCode::Escape, false);
    Input::QueueKey(KeyCode::Backspace, true);
    Input::QueueKey(KeyCode::Backspace, false);
    FrameLoop::RunFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Back));
    EXPECT_FALSE(Input::GetKey(KeyCode::Back));
    const int a = 'a', esc = 27, back = static_cast<int>(KeyCode::Back), bs = 8;
    const std::vector<std::pair<int, bool>> want = {{a, true},    {esc, true}, {back, true}, {esc, false},
                                                    {back, false}, {bs, true},  {bs, false}};
    EXPECT_EQ(seen, want);
    // Back alone (a device's back button) is only Back.
    seen.clear();
    Input::QueueKey(KeyCode::Back, true);
    FrameLoop::RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{back, true}}));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, TypedTextReachesTheFocusAtTheNextFrameInOrderWithTheKeys) {
    auto* field = GameObject::Create("Field")->AddComponent<TextSink>();
    auto* other = GameObject::Create("Other")->AddComponent<TextSink>();

    Input::QueueText("lost");  // nobody holds the focus: the text goes nowhere
    FrameLoop::RunFrames(1);
    EXPECT_EQ(field->transcript, "");

    Input::SetTextFocus(field);
    EXPECT_EQ(Input::TextFocus(), field);
    Input::QueueText("ab");
    Input::QueueKey(KeyCode::Backspace, true);
    Input::QueueText("");  // ignored
    Input::QueueText("c d");
    Input::QueueKey(KeyCode::Backspace, false);
    EXPECT_EQ(field->transcript, "") << "nothing arrives before the frame";
    FrameLoop::RunFrames(1);
    EXPECT_EQ(field->transcript, "[ab]<8+>[c d]<8->");
    EXPECT_EQ(other->transcript, "");

    // Text queued while text is delivered waits for the next frame.
    field->transcript.clear();
    field->echo = "again";
    Input::QueueText("x");
    FrameLoop::RunFrames(1);
    EXPECT_EQ(field->transcript, "[x]");
    FrameLoop::RunFrames(1);
    EXPECT_EQ(field->transcript, "[x][again]");

    // Clearing the focus for someone else leaves it; the focus moves with SetTextFocus.
    Input::ClearTextFocus(other);
    EXPECT_EQ(Input::TextFocus(), field);
    Input::SetTextFocus(other);
    Input::QueueText("y");
    FrameLoop::RunFrames(1);
    EXPECT_EQ(other->transcript, "[y]");
    EXPECT_EQ(field->transcript, "[x][again]");
}

TEST_F(InputTest, ADestroyedFocusTakesNoMoreText) {
    GameObject* go = GameObject::Create("Field");
    auto* field = go->AddComponent<TextSink>();
    field->clearsFocus = false;  // gone without clearing the focus: the focus notices the object is gone
    Input::SetTextFocus(field);
    Input::QueueText("late");
    DestroyImmediate(go);
    FrameLoop::RunFrames(1);  // under ASan a delivery to the freed object would fail here
    EXPECT_EQ(Input::TextFocus(), nullptr);

    PlainSink plain;
    Input::SetTextFocus(&plain);
    Input::QueueText("ok");
    FrameLoop::RunFrames(1);
    EXPECT_EQ(plain.got, "ok");
    Input::ClearTextFocus(&plain);
    Input::QueueText("more");
    FrameLoop::RunFrames(1);
    EXPECT_EQ(plain.got, "ok");
    EXPECT_EQ(Input::TextFocus(), nullptr);
}
