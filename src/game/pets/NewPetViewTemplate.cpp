#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ObjectImage.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/control/PetDataSO.h"
#include "game/pets/NewPetView.h"
#include "game/pets/PetFollowers.h"
#include "game/pets/PetScreens.h"
#include "game/screens/PopupStyle.h"
#include "game/screens/PopupTemplates.h"

using Engine::GameObject;
using Engine::Ref;
using namespace Engine::UiFactory;
using namespace PopupStyle;

namespace {

// Where the popup's pet model stands: far below the popup in the world,
// out of every scene camera's sight, seen only through the stand's lens.
constexpr glm::vec3 STAGE_OFFSET{0.0f, -40000.0f, 0.0f};

// The pet's own model turns on the stand: a 3D stage under the stand, a lens
// camera on it and the stand's picture showing what the lens sees, live.
Engine::Transform* BuildPetStage(GameObject* stand) {
    GameObject* stage = GameObject::Create("PetStage", stand->transform());
    stage->transform()->SetLocalPosition(STAGE_OFFSET);
    GameObject* lensObject = GameObject::Create("PetLens", stage->transform());
    const glm::vec3 eye{0.0f, 0.62f, 1.55f}, focus{0.0f, 0.26f, 0.0f};
    lensObject->transform()->SetLocalPosition(eye);
    lensObject->transform()->SetLocalRotation(
        glm::quatLookAtLH(glm::normalize(focus - eye), glm::vec3(0, 1, 0)));
    auto* lens = lensObject->AddComponent<Engine::Camera>();
    lens->SetEnabled(false);  // never the main camera
    lens->fieldOfView = 30.0f;
    lens->nearClipPlane = 0.01f;
    lens->farClipPlane = 100.0f;
    lens->backgroundColor = glm::vec4(0.0f);
    GameObject* modelParent = GameObject::Create("ModelParent", stage->transform());

    GameObject* pictureObject =
        Rect(stand->transform(), "PetPicture", {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 400.0f});
    auto* picture = pictureObject->AddComponent<Engine::ObjectImage>();
    picture->lens = lens;
    picture->subject = modelParent;
    picture->resolution = {320.0f, 320.0f};
    picture->raycastTarget = false;
    return modelParent->transform();
}

}  // namespace

namespace PetScreens {

void BuildNewPetView(GameObject& root) {
    auto* view = root.AddComponent<NewPetView>();
    GameObject* panel = PopupTemplates::MakeFrame(root, view, {900.0f, 1180.0f});
    Engine::Transform* p = panel->transform();
    Title(p, "NEW SPIRIT ANIMAL!", -90.0f, 68);

    GameObject* confeti = Rect(p, "Confeti", {0.5f, 1.0f}, {0.0f, -230.0f}, {840.0f, 120.0f});
    AddImage(confeti, WHITE, "vstripes(#ff5e5b, #ffd23f, #4cc35a, #5fb8e8, #b48be8, r=24)")->raycastTarget =
        false;
    view->_confeti = confeti;

    GameObject* stand = Rect(p, "Stand", {0.5f, 0.5f}, {0.0f, 80.0f}, {420.0f, 420.0f});
    AddImage(stand, Rgb(0xf2e3c8), "circle")->raycastTarget = false;
    view->_modelParent = BuildPetStage(stand);
    view->_textName =
        AddText(Rect(p, "PetName", {0.5f, 0.5f}, {0.0f, -200.0f}, {800.0f, 100.0f}), "", 60, TITLE);
    AddText(Rect(p, "Bonus", {0.5f, 0.5f}, {0.0f, -290.0f}, {800.0f, 80.0f}), "+5% SPEED", 48, BODY);

    // Indices run from 1 without gaps (the list checks it), so entry Index - 1 is the pet's.
    if (auto pets = PetDataSO::Load()) {
        view->_model.resize(pets->Data().size());
        for (const PetData& pet : pets->Data()) view->_model[pet.Index - 1] = PetFollowers::ModelPrefab(pet);
    }

    Ref<NewPetView> self(view);
    LabelButton(p, "BtnUseNow", {0.5f, 0.0f}, {0.0f, 130.0f}, {520.0f, 140.0f}, GREEN, "USE NOW")
        ->onClick.Add([self] {
            if (NewPetView* v = self.Get()) v->OnClickUseNow();
        });
    CloseButton(p)->onClick.Add([self] {
        if (NewPetView* v = self.Get()) v->OnClose();
    });
}

}  // namespace PetScreens
