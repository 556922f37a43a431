/*
 * Builds one small race scene that the screen tests share and gives them helpers to drive it and
 * look at the result. SetUp creates the managers, hangs the controls and the screen host on a
 * single canvas, and keeps pointers to them in the members that tests and helpers use. Input goes
 * in as pointer events and takes effect as frames run; sound comes back out through the recorded
 * audio events. SetUp only creates the ads component, so a test that needs a rewarded ad calls
 * LoadAds first.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/control/PlayerInput.h"
#include "game/control/RaceManager.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"
#include "game/pets/PetScreens.h"
#include "game/race/RaceContent.h"
#include "game/race/SkinGroupSO.h"
#include "game/screens/UIManager.h"
#include "game/shell/GameManager.h"
#include "sdk/SdkFixture.h"
#include "sdk/mediation/MediationManager.h"

// The race scene as far as the screens need it: the event hub, the sound
// manager with a clip per sound, a race director holding the first skin
// group, the start screen of the controls, the ads started, and the screen
// host on a portrait canvas with an event system.
class ScreensTest : public SdkTest {
protected:
    // The order matters to whoever adds a step: the base fixture is set up first, RaceContent is
    // registered before the skin group is loaded, and PetScreens before the UIManager is added.
    void SetUp() override {
        SdkTest::SetUp();
        RaceContent::Register();
        StartFirebase();
        // The batch object lives until SetUp returns, so the objects created below and the fields
        // filled in after each AddComponent fall inside the same batch.
        Engine::World::ConstructionBatch batch(tw->world);
        game = Engine::GameObject::Create("GameManager")->AddComponent<GameManager>();

        Engine::GameObject* sound = Engine::GameObject::Create("SFXManager");
        sfx = sound->AddComponent<SFXManager>();
        auto* oneShots =
            Engine::GameObject::Create("Sound", sound->transform())->AddComponent<Engine::AudioSource>();
        // Switched off so that the source does not start by itself and add to what Plays() counts.
        oneShots->playOnAwake = false;
        sfx->_soundAudio = oneShots;
        // Clips are pushed in enum order, so a clip's place in the list equals its SOUND_INDEX
        // value. Each clip carries the enum's name, which is the string Plays() is asked for, such
        // as "BUTTON", and holds 100 zero samples.
        for (int i = 0; i < Configs::SOUND_INDEX_COUNT; ++i) {
            const std::string name = Configs::ToString(static_cast<Configs::SOUND_INDEX>(i));
            sfx->_listSound.push_back(
                std::make_shared<Engine::AudioClip>(name, std::vector<float>(100, 0.0f), 1000));
        }

        race = Engine::GameObject::Create("RaceManager")->AddComponent<RaceManager>();
        race->SetSkinGroup(Engine::Resources::LoadChecked<SkinGroupSO>(SkinGroupSO::PathFor(1)));

        Engine::Canvas* canvas = Engine::UiFactory::RootCanvas("Canvas", 0);
        canvas->gameObject()->AddComponent<Engine::EventSystem>();
        controls = canvas->gameObject()->AddComponent<PlayerInput>();
        controls->_startGroup = Engine::UiFactory::Stretch(canvas->transform(), "StartGroup");
        // Starts hidden, so a test can tell from activeSelf() that the start screen was opened
        // later.
        controls->_startGroup->SetActive(false);

        Engine::GameObject* hostGo = Engine::GameObject::Create("UIManager", canvas->transform(), true);
        PetScreens::Register();
        host = hostGo->AddComponent<UIManager>();
        // The race director and the controls must point at the same host, or they would drive
        // different screens.
        race->_raceScreens = host;
        controls->_raceScreens = host;
        host->_popup = Engine::UiFactory::Stretch(canvas->transform(), "Popups")->transform();
        host->_overLay = Engine::UiFactory::Stretch(canvas->transform(), "Overlay")->transform();
        Engine::GameObject* coins =
            Engine::UiFactory::Rect(canvas->transform(), "CoinPanel", {1, 1}, {-200, -80}, {300, 100});
        host->_coinPanel = coins;
        host->_textCoin = Engine::UiFactory::AddText(coins, "", 48);
        host->_versionText = Engine::UiFactory::AddText(
            Engine::UiFactory::Rect(canvas->transform(), "Version", {0, 0}, {150, 40}, {300, 60}), "", 30);

        ads = Engine::GameObject::Create("Ads")->AddComponent<QuillmoorSDK::MediationManager>();
    }

    // Starts the ads and waits for the rewarded ad to load.
    void LoadAds() {
        // Lets the component created in SetUp go through a frame before it is initialised.
        Frame();
        ads->InitializeMediation();
        // The wait is limited to 5 seconds. A timeout ends only this helper, because a gtest
        // ASSERT returns from the function it stands in.
        ASSERT_TRUE(RunUntil([&] { return network().IsLoaded(settings.rewarded.android); }, 5.0));
    }

    Engine::RecordingAudioBackend& rec() { return *tw->world.GetSystem<Engine::AudioSystem>().recording(); }
    // Counts over the whole recording and clears nothing, so a test interested in one step takes a
    // reading before it and compares. The cast is needed because rec() is not const.
    int Plays(const std::string& clip) const {
        int n = 0;
        for (const auto& e : const_cast<ScreensTest*>(this)->rec().events())
            n += e.kind == Engine::AudioEvent::Kind::Play && e.clip == clip;
        return n;
    }

    // The active button of that name under `root`, or null.
    static Engine::Button* FindButton(Engine::GameObject* root, const std::string& name) {
        // With several buttons of the same name the first one found wins.
        for (Engine::Button* b : root->GetComponentsInChildren<Engine::Button>())
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
    // A finger tap at the centre of the button, through the event system.
    void Tap(Engine::Button* button) {
        ASSERT_NE(button, nullptr);
        auto* rect = static_cast<Engine::RectTransform*>(button->transform());
        // The point is taken once, before the press, so press and release land on the same spot
        // even if the button moves in between.
        const glm::vec2 at = rect->worldRect().center();
        Engine::Input::InjectPointerDown(at);
        // Press and release are given a frame each, so they reach the event system as two separate
        // steps.
        Frame();
        Engine::Input::InjectPointerUp(at);
        Frame();
    }
    void Tap(Engine::GameObject* root, const std::string& name) {
        Engine::Button* button = FindButton(root, name);
        ASSERT_NE(button, nullptr) << "no active button " << name << " under " << root->name();
        Tap(button);
    }

    // Counts RESET events.
    int WatchResets() {
        // The count goes up in the member. The returned int is a copy made when the handler is
        // added, so later resets are read from `resets`.
        game->OnReset.Add(this, [this] { ++resets; });
        return resets;
    }

    // Null until SetUp fills them in; the fixture never deletes what they point to.
    GameManager* game = nullptr;
    SFXManager* sfx = nullptr;
    RaceManager* race = nullptr;
    PlayerInput* controls = nullptr;
    UIManager* host = nullptr;
    QuillmoorSDK::MediationManager* ads = nullptr;
    int resets = 0;
};
