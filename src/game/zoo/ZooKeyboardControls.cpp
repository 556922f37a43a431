/*
 * Polls the keyboard each frame and turns it into button presses and a walking direction for the
 * keeper. Esc is handled first and ends the frame; F, B and walking count only while no popup is
 * up. The direction is compared with the one last sent, and the keeper hears only of changes.
 */
#include "game/zoo/ZooKeyboardControls.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/KeyboardControls.h"
#include "game/zoo/ZooManager.h"
#include "game/zoo/ZooPlayer.h"

using namespace Engine;

namespace {
Button* ButtonOf(const Ref<GameObject>& go) { return go ? go->GetComponent<Button>() : nullptr; }
Button* BackButton(ZooManager& zoo) { return zoo._btnBack ? zoo._btnBack->GetComponent<Button>() : nullptr; }
}  // namespace

void ZooKeyboardControls::Update() {
    ZooManager* zoo = ZooManager::Instance();
    if (!zoo) return;
    const bool popup = KeyboardControls::TopPopup() != nullptr;

    if (Input::GetKeyDown(KeyCode::Escape)) {
        if (!KeyboardControls::CloseTopPopup()) KeyboardControls::Press(BackButton(*zoo));
        return;
    }
    if (!popup) {
        if (Input::GetKeyDown(KeyCode::F)) KeyboardControls::Press(ButtonOf(zoo->_btnFeed));
        if (Input::GetKeyDown(KeyCode::B)) KeyboardControls::Press(BackButton(*zoo));
    }

    glm::vec2 keys(0.0f);
    if (!popup && zoo->_joyStick && zoo->_joyStick->activeInHierarchy()) {
        if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::Up)) keys.y += 1.0f;
        if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::Down)) keys.y -= 1.0f;
        if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::Right)) keys.x += 1.0f;
        if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::Left)) keys.x -= 1.0f;
    }
    // Unchanged keys send nothing, so idle keys do not stop a keeper led by the joystick. A popup
    // opening mid-walk zeroes the keys, which counts as a change and stops the keeper.
    if (keys == _walking) return;
    const bool wasWalking = _walking != glm::vec2(0.0f);
    _walking = keys;
    ZooPlayer* keeper = zoo->_player.Get();
    if (!keeper) return;
    // W and D together give (1, 1), normalized to about (0.71, 0.71), so a diagonal is no faster
    // than a straight walk.
    if (keys != glm::vec2(0.0f))
        keeper->UpdateVelocity(glm::normalize(keys));
    else if (wasWalking)
        keeper->StopMove();
}
