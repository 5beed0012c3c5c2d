#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/events/OwnedEvent.h"
#include "engine/input/ITextReceiver.h"
#include "engine/input/KeyEvent.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

/// A one-line text entry. A click (or Input::SetTextFocus) gives it the text focus with its whole text
/// selected, so the first thing typed replaces it; typed text goes in at the end, Backspace takes the
/// last character (or the selection) away, Return submits and ends the entry, and a press elsewhere
/// or the field going inactive ends it too. While it has the focus a caret blinks after the text,
/// which is why its text component is laid out from the left. Control characters are not taken.
class InputField : public Selectable, public IPointerClickHandler, public ITextReceiver {
public:
    /// The label that shows the entry (left-aligned); it also gets the caret.
    Ref<Text> textComponent;
    /// Shown instead while the entry is empty; optional.
    Ref<Graphic> placeholder;
    /// Shown behind the text while the whole text is selected; optional.
    Ref<Graphic> selectionHighlight;
    /// The most characters (code points) the entry holds; 0 for no limit.
    int characterLimit = 0;
    /// Caret blinks a second (on and off once each); 0 keeps it on.
    float caretBlinkRate = 0.85f;

    /// Raised with the new text whenever typing or SetText changes it.
    OwnedEvent<InputField, const std::string&> onValueChanged;
    /// Raised with the text when Return is pressed in it (before the entry ends).
    OwnedEvent<InputField, const std::string&> onSubmit;
    /// Raised with the text whenever the entry ends (Return, a press elsewhere, focus taken, disabled).
    OwnedEvent<InputField, const std::string&> onEndEdit;

    /// The entry.
    const std::string& GetText() const { return mText; }
    /// Replaces the entry (cut to the character limit) and raises onValueChanged when it changed.
    void SetText(const std::string& value);
    /// The entry as a copy (the prefab field's reading side).
    std::string TextValue() const { return mText; }
    /// Replaces the entry without raising anything (prefab field, set-up code).
    void SetTextWithoutNotify(std::string value);
    /// True while it holds the text focus.
    bool IsFocused() const { return mFocused; }
    /// True while the whole (non-empty) text is selected: the next typing replaces it.
    bool AllSelected() const { return mSelectAll && !mText.empty(); }
    /// True while the caret is drawn.
    bool CaretVisible() const { return mCaretOn; }
    /// Takes the text focus (when interactable).
    void ActivateInputField();
    /// Gives the text focus away if it holds it.
    void DeactivateInputField();

    /// The caret drawn after the text.
    static constexpr std::string_view kCaret = "|";

    void OnPointerClick(PointerEventData& eventData) override;
    void OnTextInput(std::string_view text) override;
    void OnTextFocus(bool hasFocus) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnKey(const KeyEvent& key);
    void Changed();
    void Refresh();
    void Cut();

    std::string mText;
    bool mFocused = false;
    bool mSelectAll = false;
    bool mCaretOn = false;
    double mBlinkClock = 0;
    std::string mShown;  // what the label shows, rebuilt only when it changes
    EventConnection mKeys;
};

}  // namespace engine
