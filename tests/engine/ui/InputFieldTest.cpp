#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIQuery.h"
#include "UITestSupport.h"

namespace {

using engine::Input;
using engine::InputField;
using engine::KeyCode;

// A field and a button beside it on a canvas, run through whole frames (pointer, keys and text as the
// platform queues them).
class InputFieldTest : public quarrow::test::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::EngineModules::InstallAll();
        canvas = MakeCanvas();
        engine::Transform* root = canvas->GetGameObject()->GetTransform();
        engine::Image* ground = MakeImage(root, "InputField", {100, 1000, 600, 120});
        engine::GameObject* go = ground->GetGameObject();
        engine::GameObject* labelGo = MakeRect(go->GetTransform(), "Text", {0, 0, 600, 120});
        label = labelGo->AddComponent<engine::Text>();
        label->raycastTarget = false;
        engine::GameObject* hintGo = MakeRect(go->GetTransform(), "Placeholder", {0, 0, 600, 120});
        hint = hintGo->AddComponent<engine::Text>();
        hint->text = "Level";
        hint->raycastTarget = false;
        field = go->AddComponent<InputField>();
        field->targetGraphic = ground;
        field->textComponent = label;
        field->placeholder = hint;
        button = MakeImage(root, "Button", {100, 600, 300, 120})->GetGameObject()->AddComponent<engine::Button>();
        field->onValueChanged.Add(&log, [this](const std::string& t) { log.push_back("changed " + t); });
        field->onSubmit.Add(&log, [this](const std::string& t) { log.push_back("submit " + t); });
        field->onEndEdit.Add(&log, [this](const std::string& t) { log.push_back("end " + t); });
        Frame();
    }

    static void Frame() { engine::FrameLoop::RunFrames(1); }
    static void TapAt(engine::GameObject* go) {
        const engine::Vector2 at = *engine::UIQuery::ScreenCenterOf(go);
        Input::QueuePointer(at, true);
        Frame();
        Input::QueuePointer(at, false);
        Frame();
    }
    static void Type(const std::string& text) {
        Input::QueueText(text);
        Frame();
    }
    static void Key(KeyCode key) {
        Input::QueueKey(key, true);
        Input::QueueKey(key, false);
        Frame();
    }

    engine::Canvas* canvas = nullptr;
    InputField* field = nullptr;
    engine::Text* label = nullptr;
    engine::Text* hint = nullptr;
    engine::Button* button = nullptr;
    std::vector<std::string> log;
};

// A tap takes the focus with the whole text selected: the first typing replaces it, later typing goes
// at the end, Backspace takes one character (a whole UTF-8 one), Return submits and ends the entry.
TEST_F(InputFieldTest, TapTypeBackspaceAndReturn) {
    field->SetTextWithoutNotify("12");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(hint->GetGameObject()->ActiveSelf()) << "the placeholder hides once there is text";
    EXPECT_EQ(label->text, "12");

    TapAt(field->GetGameObject());
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(Input::TextFocus(), field);
    EXPECT_TRUE(field->AllSelected());
    EXPECT_FALSE(field->CaretVisible()) << "no caret over a selection";

    Type("7");
    EXPECT_EQ(field->GetText(), "7") << "typing replaces the selection";
    Type("é");
    Type("x\n\t\x7f");
    EXPECT_EQ(field->GetText(), "7éx") << "control characters are not taken";
    EXPECT_TRUE(field->CaretVisible());
    EXPECT_EQ(label->text, "7éx|") << "the caret follows the text";

    Key(KeyCode::Backspace);
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "7") << "a two-byte character goes in one";
    Key(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(Input::TextFocus(), nullptr);
    EXPECT_EQ(label->text, "7");
    EXPECT_EQ(log, (std::vector<std::string>{"changed 7", "changed 7é", "changed 7éx", "changed 7é", "changed 7", "submit 7",
                                            "end 7"}));

    // Typing and keys after the entry ended go nowhere.
    log.clear();
    Type("9");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "7");
    EXPECT_TRUE(log.empty());
}

// Giving the focus by code (the scenario's `type` does) selects the text as a tap does; a press on
// anything else ends the entry before that press is handled; so does the field going inactive.
TEST_F(InputFieldTest, TheEntryEndsOnAPressElsewhereOrWhenTheFieldGoes) {
    field->SetTextWithoutNotify("1");
    std::string seenByButton;
    button->onClick.Add(&seenByButton, [this, &seenByButton] { seenByButton = field->GetText() + (field->IsFocused() ? " focused" : ""); });

    Input::SetTextFocus(field);
    EXPECT_TRUE(field->AllSelected());
    Type("abc");
    EXPECT_EQ(field->GetText(), "abc");
    TapAt(button->GetGameObject());
    EXPECT_EQ(seenByButton, "abc") << "the button saw the finished entry";
    EXPECT_EQ(Input::TextFocus(), nullptr);

    Input::SetTextFocus(field);
    Type("7");
    EXPECT_EQ(field->GetText(), "7") << "focus given again selects the text again";
    TapAt(field->GetGameObject());
    EXPECT_TRUE(field->IsFocused()) << "a tap on the field itself keeps the entry";
    Type("1");
    EXPECT_EQ(field->GetText(), "71");

    log.clear();
    field->GetGameObject()->SetActive(false);
    EXPECT_EQ(Input::TextFocus(), nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"end 71"});
    Input::QueueText("5");
    Frame();
    field->GetGameObject()->SetActive(true);
    EXPECT_EQ(field->GetText(), "71");
    EXPECT_FALSE(field->IsFocused());
}

// A locked field takes neither the focus nor text; the character limit counts characters, not bytes;
// SetText reports only a change; with no text and no focus the placeholder shows.
TEST_F(InputFieldTest, LockLimitPlaceholderAndSetText) {
    EXPECT_TRUE(hint->GetGameObject()->ActiveSelf());
    field->SetInteractable(false);
    TapAt(field->GetGameObject());
    EXPECT_FALSE(field->IsFocused());
    Input::SetTextFocus(field);
    Type("5");
    EXPECT_EQ(field->GetText(), "") << "a locked field takes no text";
    Input::SetTextFocus(nullptr);

    field->SetInteractable(true);
    field->characterLimit = 3;
    field->ActivateInputField();
    EXPECT_FALSE(hint->GetGameObject()->ActiveSelf()) << "no placeholder while typing";
    Type("äöüß");
    EXPECT_EQ(field->GetText(), "äöü");
    Type("z");
    EXPECT_EQ(field->GetText(), "äöü");
    field->DeactivateInputField();

    log.clear();
    field->SetText("äöü");
    field->SetText("12345");
    EXPECT_EQ(log, std::vector<std::string>{"changed 123"});
    field->SetText("");
    EXPECT_TRUE(hint->GetGameObject()->ActiveSelf());
}

// The caret blinks while the field has the focus and shows at once after each change.
TEST_F(InputFieldTest, TheCaretBlinks) {
    field->ActivateInputField();
    Type("4");
    EXPECT_TRUE(field->CaretVisible());
    engine::FrameLoop::RunSeconds(0.7);  // past half of the 1/0.85 s period
    EXPECT_FALSE(field->CaretVisible());
    EXPECT_EQ(label->text, "4");
    engine::FrameLoop::RunSeconds(0.55);
    EXPECT_TRUE(field->CaretVisible());
    engine::FrameLoop::RunSeconds(0.3);
    Type("2");
    EXPECT_TRUE(field->CaretVisible());
    EXPECT_EQ(label->text, "42|");
}

// The focus change is told to both sides, once each, and not at all when it stays.
TEST(TextFocus, TheReceiversAreToldOfTheChange) {
    struct Receiver : engine::ITextReceiver {
        std::vector<std::string>* log;
        std::string name;
        void OnTextInput(std::string_view) override {}
        void OnTextFocus(bool has) override { log->push_back(name + (has ? " gains" : " loses")); }
    };
    engine::EngineModules::ResetAll();
    std::vector<std::string> log;
    Receiver a, b;
    a.log = b.log = &log;
    a.name = "a";
    b.name = "b";
    Input::SetTextFocus(&a);
    Input::SetTextFocus(&a);
    Input::SetTextFocus(&b);
    Input::ClearTextFocus(&a);
    Input::ClearTextFocus(&b);
    EXPECT_EQ(log, (std::vector<std::string>{"a gains", "a loses", "b gains", "b loses"}));
    engine::EngineModules::ResetAll();
}

}  // namespace
