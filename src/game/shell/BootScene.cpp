/*
 * Assembles the first scene out of code and names the scenes the world can load. BuildBootScene
 * makes the shell object with its splash canvas, then the service managers, and hands the shell
 * the references it works with later. The loader waits briefly and calls the shell's StartGame,
 * which moves on to the race scene. The splash hangs under the shell, so it outlives the boot
 * scene and can cover later scene changes too.
 */
#include "game/shell/BootScene.h"

#include <memory>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiFactory.h"
#include "game/foundation/Configs.h"
#include "game/pets/PetTimeController.h"
#include "game/screens/LoadingText.h"
#include "game/screens/SplashScreen.h"
#include "game/screens/UIScaler.h"
#include "game/shell/GameManager.h"
#include "game/shell/RaceScene.h"
#include "game/shell/ZooScene.h"
#include "sdk/AppOpenAdManager.h"
#include "sdk/CheckQC.h"
#include "sdk/FirebaseManager.h"
#include "sdk/MrecAdmob.h"
#include "sdk/SDKManager.h"
#include "sdk/UMPManager.h"
#include "sdk/mediation/MediationManager.h"

using namespace Engine;

void BootLoader::Start() { StartCoroutine(EnterGame()); }

// The wait counts real time because the shell's consent callbacks can set the time scale to 0, and
// a scaled wait would then stand still. Without a shell the coroutine ends and the boot scene
// stays up.
Routine BootLoader::EnterGame() {
    co_await WaitForSecondsRealtime(loadingSeconds);
    if (GameManager* shell = GameManager::Instance()) shell->StartGame();
}

namespace {
constexpr glm::vec4 kSplashBlue{0.16f, 0.55f, 0.95f, 1.0f};
constexpr int kSplashSortingOrder = 1000;  // above every popup and ad card

// Builds the cover as a tree: canvas, wipe image, then a group with background, animal preview,
// logo and loading text. The SplashScreen component gets a reference to the parts it drives, so a
// part added here has to be assigned to it as well.
SplashScreen* BuildSplash(GameObject* shell) {
    Canvas* canvas = UiFactory::RootCanvas("SplashCanvas", kSplashSortingOrder);
    canvas->gameObject()->AddComponent<UIScaler>();
    canvas->transform()->SetParent(shell->transform(), false);
    auto* splash = canvas->gameObject()->AddComponent<SplashScreen>();

    GameObject* wipe = UiFactory::Stretch(canvas->transform(), "SplashImage");
    auto* image = wipe->AddComponent<RawImage>();
    image->color = kSplashBlue;
    // One material object is shared by the image and the splash component, so what the splash
    // changes on it shows on the cover. Giving each its own copy would cut that link.
    auto material = std::make_shared<Material>("SplashWipe");
    material->shader = "SplashWipe";
    material->color = kSplashBlue;
    image->material = material;
    splash->_splashImage = image;
    splash->_splashMaterial = material;

    // The splash's contents lie on the cover, so they are shown only with it
    // and masked by its wipe.
    GameObject* group = UiFactory::Stretch(wipe->transform(), "CombineGroup");
    splash->_combineGroup = group;
    GameObject* bg = UiFactory::Stretch(group->transform(), "Bg");
    splash->_bgImage = UiFactory::AddImage(bg, {1.0f, 1.0f, 1.0f, 0.0f});
    GameObject* animal =
        UiFactory::Rect(group->transform(), "AnimalPreview", {0.5f, 0.5f}, {0, 120}, {520, 520});
    splash->_animalPreview = UiFactory::AddImage(animal, {1, 1, 1, 1}, "circle");
    // Starts inactive, so the sweep over the group's graphics below passes true to reach this
    // image as well.
    animal->SetActive(false);
    GameObject* logo = UiFactory::Rect(group->transform(), "Logo", {0.5f, 0.75f}, {0, 0}, {900, 220});
    splash->_logo = UiFactory::AddImage(logo, {1, 1, 1, 0});
    UiFactory::AddText(UiFactory::Stretch(logo->transform(), "Title"), "Form Dash", 150);
    GameObject* loading =
        UiFactory::Rect(group->transform(), "TextLoading", {0.5f, 0.2f}, {0, 0}, {800, 100});
    UiFactory::AddText(loading, "Loading", 64);
    loading->AddComponent<LoadingText>();
    // Only the cover itself takes touches, and only while covering.
    for (Graphic* content : group->GetComponentsInChildren<Graphic>(true)) content->raycastTarget = false;
    splash->_textLoading = loading;
    return splash;
}
}  // namespace

void BuildBootScene(Scene&) {
    GameObject* shell = GameObject::Create("GameManager");
    auto* gameManager = shell->AddComponent<GameManager>();
    gameManager->_splashScreen = BuildSplash(shell);

    // The pet time runs beside the shell, in every scene.
    GameObject* petTime = GameObject::Create("PetTimeController", shell->transform());
    petTime->AddComponent<PetTimeController>();

    using namespace QuillmoorSDK;
    GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
    GameObject::Create("SDKManager")->AddComponent<SDKManager>();
    GameObject::Create("CheckQC")->AddComponent<CheckQC>();
    // The shell keeps this reference, and the app-open one below, because its consent callback
    // starts both services through them; one left unset is skipped there.
    gameManager->_mediationManager = GameObject::Create("MediationManager")->AddComponent<MediationManager>();
    auto* appOpen = GameObject::Create("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
    gameManager->_appOpenAdManager = appOpen;
    appOpen->_mrecAdmob = GameObject::Create("MrecAdmob")->AddComponent<MrecAdmob>();
    GameObject::Create("UMPManager")->AddComponent<UMPManager>();

    GameObject::Create("BootLoader")->AddComponent<BootLoader>();
    // The consent card can come up while this scene is still loaded (for a
    // while on a slow phone or in a browser); its buttons need the pointer.
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
}

// The build index is the SCENE_INDEX value, and GameManager::LoadScene casts the same enum to pick
// a scene, so both sides must keep using it.
void RegisterGameScenes(World& world) {
    world.RegisterScene(static_cast<int>(Configs::SCENE_INDEX::LOAD), "Load", BuildBootScene);
    RegisterRaceScene(world);
    RegisterZooScene(world);
}
