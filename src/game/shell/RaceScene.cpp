/*
 * Puts the race scene together in dependency order: content registration, world and camera,
 * racers, then controls and screens. The RaceManager is the hub, and most of what is built is
 * stored in its fields. The racers come before the controls because the controls are built around
 * the player's racer. The screen areas gathered along the way go to the name tags at the end.
 */
#include "game/shell/RaceScene.h"

#include <string>

#include "engine/anim/CinemachineVirtualCamera.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/resources/ContentError.h"
#include "engine/ui/EventSystem.h"
#include "game/control/ParticipantTemplate.h"
#include "game/control/PlayerInfoManager.h"
#include "game/control/PlayerInput.h"
#include "game/control/RaceManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/SFXManager.h"
#include "game/pets/PetScreens.h"
#include "game/race/CameraController.h"
#include "game/race/EffectManager.h"
#include "game/race/NameTagPlacer.h"
#include "game/race/PlayerController.h"
#include "game/race/RaceContent.h"
#include "game/screens/KeyboardControls.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/UIManager.h"
#include "game/shell/RaceSceneControls.h"

using namespace Engine;

namespace {

// The world: light, camera rig, effects and sound.
CameraController* BuildWorld() {
    GameObject* sun = GameObject::Create("Directional Light");
    sun->AddComponent<Light>();
    sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});

    GameObject* camera = GameObject::Create("Main Camera");
    camera->AddComponent<Camera>()->fieldOfView = 55.0f;
    CameraController* rig = CameraController::CreateRig(camera);

    GameObject::Create("EffectManager")->AddComponent<EffectManager>();

    SFXManager::Create();
    return rig;
}

}  // namespace

// Runs for the main scene, which the shell loads twice at startup when it ends the launch ad wait,
// so everything here has to bear being built again.
void BuildRaceScene(Scene&) {
    RaceContent::Register();
    BotDataSO::Register();
    CameraController* rig = BuildWorld();

    GameObject* director = GameObject::Create("RaceManager");
    auto* race = director->AddComponent<RaceManager>();
    auto* names = director->AddComponent<PlayerInfoManager>();
    race->_playerInfoManager = names;
    // Racers are appended in index order, so a racer's place in _playerController equals its
    // participant index; the PLAYER_INDEX lookup below depends on that. The name manager gets
    // everyone but the player, one fewer than PARTICIPANT_COUNT.
    for (int i = 0; i < ParticipantTemplate::PARTICIPANT_COUNT; ++i) {
        PlayerController* racer = ParticipantTemplate::Create(i);
        race->_playerController.emplace_back(racer);
        if (i != ParticipantTemplate::PLAYER_INDEX) names->_players.emplace_back(racer);
    }
    PlayerController* player = race->_playerController[ParticipantTemplate::PLAYER_INDEX].Get();
    // A child of the player, so the slot moves and turns with the racer; the offset is in the
    // player's own space.
    GameObject* petSlot = GameObject::Create("PetSlot", player->transform());
    petSlot->transform()->SetLocalPosition({0.7f, 0.9f, -0.4f});
    race->_petSlot = petSlot->transform();
    if (rig) {
        rig->SetTargets(player->transform());
        race->_followCam = rig->_followCam;
    }
    // Surface sounds are optional: a content error is logged and the scene is still completed.
    // Letting it escape would leave the race without controls or screens.
    try {
        if (auto defaults = RaceContent::DefaultAudio()) race->_terrainAudioData = *defaults;
    } catch (const Engine::ContentError& e) {
        Log::ErrorOnce(std::string("Surface sounds: ") + e.what() + "; the surfaces race in silence");
    }
    race->_bgMusic = AudioClips::Get("music_race");

    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto* controls = GameObject::Create("PlayerInput")->AddComponent<PlayerInput>();
    // Collects the screen areas for the name tags. It passes through the control builder, then
    // gains the coin panel as a ceiling, so the loop that hands it out must come after both.
    HudBands bands;
    BuildRaceControls(controls, player, bands);
    PetScreens::Register();
    UIManager* host = BuildScreenHost();
    if (host && host->_coinPanel)
        bands.ceilings.emplace_back(static_cast<RectTransform*>(host->_coinPanel->transform()));
    // The director and the controls open the screens through the host.
    race->_raceScreens = host;
    controls->_raceScreens = host;
    // Passing true also finds tags that are inactive at this point; a racer without a tag is
    // skipped.
    for (const auto& racer : race->_playerController)
        if (auto* tag = racer->gameObject()->GetComponentInChildren<NameTagPlacer>(true)) {
            tag->_floors = bands.floors;
            tag->_ceilings = bands.ceilings;
            tag->_sides = bands.sides;
        }
    GameObject::Create("KeyboardControls")->AddComponent<KeyboardControls>();
}

void RegisterRaceScene(World& world) {
    world.RegisterScene(static_cast<int>(Configs::SCENE_INDEX::MAIN), "Main", BuildRaceScene);
}
