/*
 * Keeps the edited string, its label and its placeholder in step. Changes to the text, typed or
 * set by code, go through Assign, which cuts to the limit, ignores unchanged text, refreshes the
 * visuals and then notifies. Focus gates typing in Update, and DeactivateInputField is the one
 * place that raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
// UTF-8 continuation bytes look like 10xxxxxx, so counting the other bytes counts the characters.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CountCodePoints(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if (!IsContinuationByte(c)) ++n;
    return n;
}

void PopCodePoint(std::string& s) {
    while (!s.empty() && IsContinuationByte(s.back())) s.pop_back();
    // Removes the lead byte: for C3 A9 the loop drops A9 and this drops C3.
    if (!s.empty()) s.pop_back();
}
}  // namespace

void InputField::SetText(const std::string& text) { Assign(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Assign(text, false); }

void InputField::Assign(std::string text, bool notify) {
    if (characterLimit > 0) {
        while (CountCodePoints(text) > static_cast<size_t>(characterLimit)) PopCodePoint(text);
    }
    // Compared after the cut, so typing into a full field raises no event.
    if (text == _text) return;
    _text = std::move(text);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(_text);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) label->text = _text;
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    _isFocused = true;
}

void InputField::DeactivateInputField() {
    if (!_isFocused) return;
    // Cleared before the event, so a handler that deactivates the field again does not raise
    // onEndEdit twice.
    _isFocused = false;
    onEndEdit.Invoke(_text);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

// Typed text arrives as UTF-8 without control characters; Backspace and
// Return come as keys.
void InputField::Update() {
    if (!_isFocused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::string text = _text;
    for (char c : Input::inputString())
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) text.push_back(c);
    if (Input::GetKeyDown(KeyCode::Backspace)) PopCodePoint(text);
    // Applied before Return is handled, so onEndEdit carries this frame's typing.
    Assign(std::move(text), true);
    if (Input::GetKeyDown(KeyCode::Return)) {
        DeactivateInputField();
        if (EventSystem* events = EventSystem::current();
            events && events->currentSelectedGameObject() == gameObject())
            events->SetSelectedGameObject(nullptr);
    }
}

}  // namespace Engine
