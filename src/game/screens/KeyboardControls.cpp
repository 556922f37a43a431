/*
 * Lets the keyboard drive the on-screen buttons by invoking their click handlers, so a key runs
 * the same code as a tap. On a frame with a key going down, Update looks up the top popup and lets
 * it steer the answer: Escape goes to that popup first, Space picks its button by it, and R and
 * the digits are dropped while a popup is up.
 */
#include "game/screens/KeyboardControls.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFactory.h"
#include "game/control/BtnSelectAnimal.h"
#include "game/control/PlayerInput.h"
#include "game/screens/EndView.h"
#include "game/screens/Popup.h"
#include "game/screens/UIManager.h"

using namespace Engine;

bool KeyboardControls::Press(Button* button) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable() ||
        !CanvasGroup::AllowsInteraction(button->gameObject()))
        return false;
    button->onClick.Invoke();
    return true;
}

// The last active child of the popup parent.
Popup* KeyboardControls::TopPopup() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->_popup) return nullptr;
    Transform* parent = ui->_popup.Get();
    // Later siblings draw over earlier ones, and Popup::OnShow moves its popup last, so the walk
    // runs backwards.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        GameObject* child = parent->GetChild(i)->gameObject();
        if (child->activeInHierarchy())
            if (auto* popup = child->GetComponent<Popup>()) return popup;
    }
    return nullptr;
}

bool KeyboardControls::CloseTopPopup() {
    Popup* top = TopPopup();
    if (!top) return false;
    // Tried in order until one can be pressed; Press turns down a null, hidden or disabled button.
    for (const char* name : {"BtnClose", "BtnNoThanks", "BtnLater", "BtnRetry"})
        if (Press(UiFactory::FindButton(top->gameObject(), name))) break;
    // True even if no button took the press, so Escape is spent whenever a popup is up.
    return true;
}

void KeyboardControls::Update() {
    if (!Input::anyKeyDown()) return;  // every answer below starts with a key going down
    PlayerInput* controls = PlayerInput::Instance();
    UIManager* ui = UIManager::Instance();
    Popup* top = TopPopup();

    if (Input::GetKeyDown(KeyCode::Escape) && CloseTopPopup()) return;
    if (Input::GetKeyDown(KeyCode::Space)) {
        // A non-null top implies a non-null ui, because TopPopup returns null without a host.
        if (top && ui->EndView() == top) {
            Press(UiFactory::FindButton(top->gameObject(), "BtnNoThanks"));
        } else if (controls && controls->_btnStart) {
            Press(controls->_btnStart->GetComponent<Button>());
        }
        return;
    }
    if (!controls || top) return;
    if (Input::GetKeyDown(KeyCode::R) && controls->_btnReplay)
        Press(controls->_btnReplay->GetComponent<Button>());
    const KeyCode forms[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3};
    for (size_t slot = 0; slot < 3 && slot < controls->_listBtnAnimal.size(); ++slot)
        if (Input::GetKeyDown(forms[slot]) && controls->_listBtnAnimal[slot])
            Press(controls->_listBtnAnimal[slot]->_button.Get());
}
