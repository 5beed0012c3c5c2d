#pragma once

#include <string_view>

namespace engine {

/// Something that takes typed text while it holds the text focus (Input::SetTextFocus), such as an
/// input field. Text reaches it at the start of a frame, in order with the frame's key events, so a
/// receiver that also listens to Input::OnKeyEvent sees "ab", Backspace, "c" as typed.
class ITextReceiver {
public:
    virtual ~ITextReceiver() = default;
    /// Receives a piece of typed text (UTF-8, never empty).
    virtual void OnTextInput(std::string_view text) = 0;
    /// Told when it gains the text focus (true) and when it loses it (false), after the change.
    virtual void OnTextFocus(bool /*hasFocus*/) {}
};

}  // namespace engine
