#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Graphic;
class Text;

// A one-line text entry. A press focuses it; while focused, the text typed
// each frame (Input::inputString()) is added, Backspace removes the last
// character, and Return or a press elsewhere ends the edit (onEndEdit).
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    Ref<Text> textComponent;   // shows the text
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // characters (not bytes); 0 for none
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    void Start() override { UpdateLabel(); }
    void Update() override;
    void OnDisable() override;

    const std::string& text() const { return _text; }
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return _isFocused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(const PointerEventData&) override {}
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }

private:
    void Assign(std::string text, bool notify);
    void UpdateLabel();

    std::string _text;
    bool _isFocused = false;
};

}  // namespace Engine
