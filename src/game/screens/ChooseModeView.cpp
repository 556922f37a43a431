/*
 * Builds and runs the popup in which the player picks one of two skin groups. Register stores the
 * builder under PATH; the builder makes one button and one marker ring per mode and wires the
 * clicks to the view. A pick goes into UserData at once and the rings are redrawn from that stored
 * value. InitChooseMode has to run before the player picks, because closing compares the stored
 * skin with the one it recorded.
 */
#include "game/screens/ChooseModeView.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiFactory.h"
#include "game/foundation/GameEventHub.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"
#include "game/screens/PopupTemplates.h"

using namespace Engine;
namespace UI = Engine::UiFactory;

void ChooseModeView::InitChooseMode() {
    _skinDefault = UserData::CurrentSkin();
    RefreshMarkers();
}

void ChooseModeView::OnClickSkin(int indexMode) {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::BUTTON, 1.0f);
    ChooseMode(indexMode);
}

void ChooseModeView::ChooseMode(int mode) {
    UserData::SetCurrentSkin(mode);
    RefreshMarkers();
}

// Slot i is lit when i equals the stored skin, so a value outside 1 to MODE_COUNT lights no ring.
// Slot 0 stays an empty reference and is skipped.
void ChooseModeView::RefreshMarkers() {
    const int current = UserData::CurrentSkin();
    for (size_t i = 0; i < _chooseMode.size(); ++i)
        if (_chooseMode[i]) _chooseMode[i]->SetActive(static_cast<int>(i) == current);
}

void ChooseModeView::OnClickClose() {
    if (SFXManager* sfx = SFXManager::Instance()) sfx->PlaySound(Configs::SOUND_INDEX::BUTTON, 1.0f);
    // Only the final choice counts: going from 1 to 2 and back to 1 before closing sends no RESET.
    if (UserData::CurrentSkin() != _skinDefault)
        if (GameEventHub* hub = GameEventHub::Instance()) hub->EmitEvent(Configs::EVEN_TYPE::RESET);
    OnClickHide(true);
}

namespace {
void BuildChooseModeView(GameObject& root) {
    auto* view = root.AddComponent<ChooseModeView>();
    GameObject* panel = PopupTemplates::MakeFrame(root, view, {900.0f, 900.0f});
    UI::AddText(UI::Rect(panel->transform(), "Title", {0.5f, 1.0f}, {0.0f, -110.0f}, {800, 120}), "MODE", 80);
    // The click handlers hold this reference and test it, so a press after the view is gone does
    // nothing.
    Ref<ChooseModeView> self(view);
    view->_chooseMode.resize(ChooseModeView::MODE_COUNT + 1);  // indexed by skin group; 0 is unused
    const char* names[] = {"", "CLASSIC", "FANCY"};
    for (int mode = 1; mode <= ChooseModeView::MODE_COUNT; ++mode) {
        GameObject* go = UI::Rect(panel->transform(), "BtnMode" + std::to_string(mode), {0.5f, 0.5f},
                                  {(mode == 1 ? -200.0f : 200.0f), 40.0f}, {340, 340});
        Button* button = UI::AddButton(go, {0.18f, 0.52f, 0.95f, 1.0f}, names[mode], 54, "rounded(40)");
        button->onClick.Add([self, mode] {
            if (self) self->OnClickSkin(mode);
        });
        GameObject* marker = UI::Stretch(go->transform(), "Selected", -12.0f);
        UI::AddImage(marker, {1.0f, 0.84f, 0.2f, 1.0f}, "ring(14)")->raycastTarget = false;
        view->_chooseMode[static_cast<size_t>(mode)] = marker;
    }
    GameObject* close = UI::Rect(panel->transform(), "BtnClose", {0.5f, 0.0f}, {0.0f, 130.0f}, {420, 140});
    UI::AddButton(close, {0.2f, 0.78f, 0.35f, 1.0f}, "OK", 60, "rounded(40)")->onClick.Add([self] {
        if (self) self->OnClickClose();
    });
}
}  // namespace

void ChooseModeView::Register() {
    Resources::RegisterPrefab(PATH, Prefab{"ChooseModeView", BuildChooseModeView, true});
}
