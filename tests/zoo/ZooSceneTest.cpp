// The zoo as the game builds it, entered from the race and walked through
// its real controls.
#include <gtest/gtest.h>

#include "ZooFixture.h"

using Configs::ANIMAL_TYPE;

#include "sdk/clients/ConsentCard.h"
#include "engine/core/Time.h"
TEST_F(ZooTest, Debug) {
    EnterZoo();
    ZooItemInfo* horse = Enclosure(ANIMAL_TYPE::HORSE);
    ASSERT_NE(horse, nullptr);
    glm::vec3 p = Keeper()->transform()->position();
    printf("keeper %f %f %f\n", p.x, p.y, p.z);
    Run(1.0);
    p = Keeper()->transform()->position();
    printf("keeper %f %f %f\n", p.x, p.y, p.z);
    EXPECT_TRUE(WalkInto(horse));
    p = Keeper()->transform()->position();
    printf("keeper %f %f %f\n", p.x, p.y, p.z);
}

#include "game/shell/Autopilot.h"
#include "engine/core/Time.h"
TEST_F(ZooTest, DebugPilot) {
    UserData::SetCurrentLevel(3);
    UserData::SetCoin(1000);
    RegisterGameScenes(tw->world);
    tw->world.LoadScene(0);
    Engine::GameObject* pilotObject = Engine::GameObject::Create("Autopilot");
    Engine::DontDestroyOnLoad(pilotObject);
    pilotObject->AddComponent<Autopilot>();
    for (int i = 0; i < 120; ++i) {
        Run(1.0);
        ZooManager* z = ZooManager::Instance();
        RaceManager* r = RaceManager::Instance();
        Popup* top = KeyboardControls::TopPopup();
        glm::vec3 p = z && z->_player ? z->_player->transform()->position() : glm::vec3(-9);
        if (z) printf("back=%.1f ts=%.1f active=%d\n", z->_btnBack->anchoredPosition().x, Engine::Time::timeScale(), z->_btnBack->gameObject()->activeInHierarchy());
        printf("t=%d zoo=%d race=%d racing=%d coins=%d keeper=%.2f %.2f top=%s cur=%p\n", i, z != nullptr, r != nullptr, r ? r->IsRacing() : 0,
               UserData::Coin(), p.x, p.z, top ? top->gameObject()->name().c_str() : "-", z ? (void*)z->CurrentItem() : nullptr);
    }
}
