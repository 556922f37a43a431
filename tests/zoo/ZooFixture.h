#pragma once

#include <string>

#include "sdk/SdkFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/control/KeyboardControls.h"
#include "game/control/PlayerInput.h"
#include "game/screens/Popup.h"
#include "game/control/RaceManager.h"
#include "game/foundation/UserData.h"
#include "game/screens/StartView.h"
#include "game/screens/UIManager.h"
#include "game/shell/BootScene.h"
#include "game/shell/GameManager.h"
#include "game/zoo/ZooItemInfo.h"
#include "game/zoo/ZooManager.h"
#include "game/zoo/ZooPlayer.h"
#include "sdk/clients/AdCard.h"
#include "sdk/clients/ConsentCard.h"

// The game as `formdash` boots it (every registered scene, the services on
// their local clients), played through its real buttons.
class ZooTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        settings.appOpenSeconds = 0.5;
        InstallClients();
    }

    // Boots to the race's start screen of `level` with `coins`.
    void BootToRace(int level, int coins) {
        UserData::SetCurrentLevel(level);
        UserData::SetCoin(coins);
        UserData::SetUniqueKey(Configs::IS_SHOW_TUT_ZOO_1);  // no race-side zoo tutorial in the way
        RegisterGameScenes(tw->world);
        tw->world.LoadScene(0);
        ASSERT_TRUE(RunUntil([] { 
            GameManager* shell = GameManager::Instance();
            return shell && !shell->IsWaitOpenAd && !shell->IsLoadingScene() && Visible(StartButton()) && !Visible(Roll());
        }, 40.0)) << "the race's start controls";
    }
    // From the race's start screen through the zoo button.
    void EnterZoo(int level = 5, int coins = 3000) {
        BootToRace(level, coins);
        Engine::GameObject* button = PlayerInput::Instance()->_btnZoo.Get();
        ASSERT_TRUE(Visible(button)) << "the zoo button";
        Tap(button->GetComponent<Engine::Button>());
        ASSERT_TRUE(RunUntil([] { return ZooManager::Instance() != nullptr; }, 5.0)) << "the zoo scene";
        zoo = ZooManager::Instance();
        Frame();
    }

    static bool Visible(const Engine::GameObject* go) { return go && go->activeInHierarchy(); }
    static Engine::GameObject* Roll() {
        UIManager* ui = UIManager::Instance();
        return ui && ui->StartView() ? ui->StartView()->gameObject() : nullptr;
    }
    static Engine::GameObject* StartButton() {
        PlayerInput* controls = PlayerInput::Instance();
        // The consent is given and ad cards are closed, as a player would.
        if (auto* consent = QuillmoorSDK::ConsentCard::Current()) consent->Consent();
        if (auto* card = QuillmoorSDK::AdCard::Current(); card && card->kind() != QuillmoorSDK::AdCard::Kind::Rewarded)
            card->Close();
        // The rating popup of the start screen is put off.
        if (Popup* top = KeyboardControls::TopPopup(); top && top != UIManager::Instance()->StartView()) KeyboardControls::CloseTopPopup();
        return controls ? controls->_btnStart.Get() : nullptr;
    }

    // A finger tap at the centre of the button, through the event system.
    void Tap(Engine::Button* button) {
        ASSERT_NE(button, nullptr);
        const glm::vec2 at = Centre(button->gameObject());
        Engine::Input::InjectPointerDown(at);
        Frame();
        Engine::Input::InjectPointerUp(at);
        Frame();
    }
    void Tap(const std::string& name) {
        Engine::GameObject* root = nullptr;
        for (Engine::Canvas* canvas : tw->world.FindObjectsOfType<Engine::Canvas>())
            if (Engine::Button* b = Engine::UiFactory::FindButton(canvas->gameObject(), name)) root = b->gameObject();
        ASSERT_NE(root, nullptr) << "no active button " << name;
        Tap(root->GetComponent<Engine::Button>());
    }
    static glm::vec2 Centre(Engine::GameObject* go) {
        auto* rect = static_cast<Engine::RectTransform*>(go->transform());
        Engine::Canvas* canvas = go->GetComponentInParent<Engine::Canvas>();
        const float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
        return rect->worldRect().center() * scale;
    }

    ZooItemInfo* Enclosure(Configs::ANIMAL_TYPE animal) const {
        for (ZooItemInfo* item : tw->world.FindObjectsOfType<ZooItemInfo>(true))
            if (item->AnimalType == animal) return item;
        return nullptr;
    }
    ZooPlayer* Keeper() const { return zoo ? zoo->_player.Get() : nullptr; }
    // Walks the keeper with the joystick (a held finger dragged `direction`)
    // until `done` holds; false when it never did within `limit` seconds.
    template <class Pred>
    bool WalkUntil(glm::vec2 direction, Pred done, double limit = 20.0) {
        const glm::vec2 from{540.0f, 500.0f};
        Engine::Input::InjectPointerDown(from);
        Frame();
        Engine::Input::InjectPointerMove(from + glm::normalize(direction) * 100.0f);
        const bool reached = RunUntil(done, limit);
        Engine::Input::InjectPointerUp(from + glm::normalize(direction) * 100.0f);
        Frame();
        return reached;
    }
    // Walks to the front of an enclosure's gate along the middle of the path.
    bool WalkInto(ZooItemInfo* item) {
        const glm::vec3 pen = item->transform()->position();
        auto at = [this] { return Keeper()->transform()->position(); };
        const float dz = pen.z - at().z;
        if (std::abs(dz) > 0.1f &&
            !WalkUntil({0.0f, dz > 0 ? 1.0f : -1.0f}, [&] { return std::abs(at().z - pen.z) < 0.08f; }))
            return false;
        return WalkUntil({pen.x > 0 ? 1.0f : -1.0f, 0.0f}, [&] { return zoo->CurrentItem() == item; });
    }
    void Feed(int times = 1) {
        for (int i = 0; i < times; ++i) Tap(zoo->_btnFeed->GetComponent<Engine::Button>());
    }

    ZooManager* zoo = nullptr;
};
