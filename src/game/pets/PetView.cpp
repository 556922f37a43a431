/*
 * Fills the pet list once on Awake, with one row per pet in data order; without data or a scroll
 * content it adds no rows.
 */
#include "game/pets/PetView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/control/PetDataSO.h"
#include "game/pets/ItemPetView.h"

void PetView::Awake() {
    Popup::Awake();
    Engine::ScrollRect* scroll = _scrollRect.Get();
    if (!_data || !scroll || !scroll->content) return;
    for (const PetData& pet : _data->Data()) {
        Engine::GameObject* row = Engine::Instantiate(_tempItemPetView, scroll->content.Get());
        if (auto* item = row->GetComponent<ItemPetView>()) item->SetData(pet);
    }
}
