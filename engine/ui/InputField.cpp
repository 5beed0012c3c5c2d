/*
 * Runs a text entry from two inputs: characters arrive through OnTextInput, and Backspace and
 * Return through the key event connected in Awake. Both act only while the field is focused and
 * interactable, then go through Changed, which redraws the label before listeners hear of the new
 * text. Activating and deactivating only ask Input to move the focus; mFocused itself changes in
 * OnTextFocus. Refresh derives the label, placeholder, highlight and caret from the stored state.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; skipping them lets counting, cutting and
// Backspace treat a multi-byte code point as one unit.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

}  // namespace

void InputField::Awake() { mKeys = Input::OnKeyEvent().Connect(this, &InputField::OnKey); }

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnDestroy() { Input::ClearTextFocus(this); }

void InputField::SetTextWithoutNotify(std::string value) {
    mText = std::move(value);
    Cut();
    Refresh();
}

void InputField::SetText(const std::string& value) {
    const std::string before = mText;
    SetTextWithoutNotify(value);
    // Compared after the cut, so a value trimmed back to the previous text raises nothing.
    if (mText != before) onValueChanged.Invoke(mText);
}

void InputField::ActivateInputField() {
    if (IsInteractable() && GetGameObject()->ActiveInHierarchy() && Enabled()) Input::SetTextFocus(this);
}

void InputField::DeactivateInputField() {
    if (mFocused) Input::ClearTextFocus(this);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnTextFocus(bool hasFocus) {
    // A repeated notification must not restart the selection or raise onEndEdit a second time.
    if (hasFocus == mFocused) return;
    mFocused = hasFocus;
    mSelectAll = hasFocus;
    mBlinkClock = 0;
    Refresh();
    if (!hasFocus) onEndEdit.Invoke(mText);
}

void InputField::OnTextInput(std::string_view text) {
    if (!mFocused || !IsInteractable()) return;
    std::string typed;
    typed.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, which keeps multi-byte characters intact; tabs and line breaks
        // fall below 0x20 and are dropped.
        if (u >= 0x20 && u != 0x7F) typed += c;
    }
    if (typed.empty()) return;
    const std::size_t kept = mSelectAll ? 0 : mText.size();
    const bool replaced = mSelectAll && !mText.empty();
    mText.resize(kept);
    mSelectAll = false;
    mText += typed;
    Cut();
    if (replaced || mText.size() > kept) {
        Changed();
    } else {
        Refresh();  // at the limit: nothing went in
    }
}

void InputField::OnKey(const KeyEvent& key) {
    if (!mFocused || !key.down || !IsInteractable()) return;
    if (key.key == static_cast<int>(KeyCode::Backspace)) {
        if (mText.empty()) return;
        if (mSelectAll) {
            mText.clear();
        } else {
            while (!mText.empty() && IsContinuation(mText.back())) mText.pop_back();
            if (!mText.empty()) mText.pop_back();
        }
        mSelectAll = false;
        Changed();
    } else if (key.key == static_cast<int>(KeyCode::Return)) {
        // The copy keeps the submitted string stable even if a listener changes the field's text
        // during the call.
        const std::string submitted = mText;
        onSubmit.Invoke(submitted);
        DeactivateInputField();
    }
}

void InputField::Changed() {
    mBlinkClock = 0;  // the caret shows at once after every change
    Refresh();
    onValueChanged.Invoke(mText);
}

void InputField::Cut() {
    if (characterLimit <= 0 || CodePoints(mText) <= static_cast<std::size_t>(characterLimit)) return;
    // Stops at the first byte of the code point after the limit. With a limit of 2, "aéb" takes
    // four bytes and `at` stops at 3, so "aé" stays whole.
    std::size_t kept = 0, at = 0;
    for (; at < mText.size(); ++at) {
        if (IsContinuation(mText[at])) continue;
        if (kept == static_cast<std::size_t>(characterLimit)) break;
        ++kept;
    }
    mText.resize(at);
}

void InputField::Update() {
    if (!mFocused) return;
    mBlinkClock += Time::UnscaledDeltaTime();
    // The caret shows for the first half of each cycle: at a rate of 0.5 a cycle lasts two
    // seconds, one on and one off.
    const bool on = caretBlinkRate <= 0 || std::fmod(mBlinkClock * caretBlinkRate, 1.0) < 0.5;
    if (on != mCaretOn) Refresh();
}

void InputField::Refresh() {
    mCaretOn = mFocused && !AllSelected() &&
               (caretBlinkRate <= 0 || std::fmod(mBlinkClock * caretBlinkRate, 1.0) < 0.5);
    if (Graphic* p = placeholder.Get()) p->GetGameObject()->SetActive(mText.empty() && !mFocused);
    if (Graphic* h = selectionHighlight.Get()) h->GetGameObject()->SetActive(AllSelected());
    Text* label = textComponent.Get();
    if (!label) return;
    mShown = mText;
    if (mCaretOn) mShown += kCaret;
    if (label->text != mShown) label->text = mShown;
}

}  // namespace engine
