/*
 * Lays out the new pet popup and gives its view one model prefab per pet. The view later picks
 * from these by pet index, while the name text stays empty until SetInfo fills it. Both buttons
 * reach the view through a Ref that is tested on each click.
 */
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/pets/PetDataSO.h"
#include "game/screens/NewPetView.h"
#include "game/screens/PopupStyle.h"
#include "game/screens/PopupTemplates.h"

using Engine::GameObject;
using Engine::Ref;
using namespace Engine::UiFactory;
using namespace PopupStyle;

namespace {

// A pet's model in the popup: its picture on a stand, which the popup spins.
Engine::Prefab PetModel(const PetData& pet) {
    // The builder runs later, when the popup instantiates the model, so it keeps its own hold on
    // the picture and not a reference to the pet.
    return Engine::Prefab{"PetModel_" + std::to_string(pet.Index),
                          [picture = pet.Preview](GameObject& root) {
                              auto* rect = static_cast<Engine::RectTransform*>(root.transform());
                              rect->SetSizeDelta({360.0f, 360.0f});
                              Engine::Image* image = AddImage(&root, WHITE);
                              image->sprite = picture;
                              image->preserveAspect = true;
                              image->raycastTarget = false;
                          },
                          true};
}

}  // namespace

namespace PopupTemplates {

void BuildNewPetView(GameObject& root) {
    auto* view = root.AddComponent<NewPetView>();
    GameObject* panel = MakeFrame(root, view, {900.0f, 1180.0f});
    Engine::Transform* p = panel->transform();
    Title(p, "NEW SPIRIT ANIMAL!", -90.0f, 68);

    // Anchored to the panel's top edge, so the negative y moves it down into the panel.
    GameObject* confeti = Rect(p, "Confeti", {0.5f, 1.0f}, {0.0f, -230.0f}, {840.0f, 120.0f});
    AddImage(confeti, WHITE, "vstripes(#ff5e5b, #ffd23f, #4cc35a, #5fb8e8, #b48be8, r=24)")->raycastTarget = false;
    view->_confeti = confeti;

    GameObject* stand = Rect(p, "ModelParent", {0.5f, 0.5f}, {0.0f, 80.0f}, {420.0f, 420.0f});
    AddImage(stand, Rgb(0xf2e3c8), "circle")->raycastTarget = false;
    // Models are instantiated under the stand and centred on it; at 360 they fit inside its 420.
    view->_modelParent = stand->transform();
    view->_textName = AddText(Rect(p, "PetName", {0.5f, 0.5f}, {0.0f, -200.0f}, {800.0f, 100.0f}), "", 60, TITLE);
    AddText(Rect(p, "Bonus", {0.5f, 0.5f}, {0.0f, -290.0f}, {800.0f, 80.0f}), "+5% SPEED", 48, BODY);

    // Indices run from 1 without gaps (the list checks it), so entry Index - 1 is the pet's.
    if (auto pets = PetDataSO::Load()) {
        // Sized first because entries are placed by index and not by list order: pet 3 fills entry
        // 2 wherever it stands in the data. Without a list the vector stays empty, and SetInfo
        // logs the missing model.
        view->_model.resize(pets->Data().size());
        for (const PetData& pet : pets->Data()) view->_model[pet.Index - 1] = PetModel(pet);
    }

    Ref<NewPetView> self(view);
    LabelButton(p, "BtnUseNow", {0.5f, 0.0f}, {0.0f, 130.0f}, {520.0f, 140.0f}, GREEN, "USE NOW")
        ->onClick.AddListener([self] {
            if (NewPetView* v = self.Get()) v->OnClickUseNow();
        });
    CloseButton(p)->onClick.AddListener([self] {
        // Goes to OnClose and not straight to OnClickHide, so the reset event is still sent when
        // SetInfo asked for it.
        if (NewPetView* v = self.Get()) v->OnClose();
    });
}

}  // namespace PopupTemplates
