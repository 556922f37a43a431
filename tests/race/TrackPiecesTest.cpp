/*
 * Checks three pieces of a track in a small test world: the ambient loop of a water segment, the
 * length a level reports, and the material a slope sign picks. The ambient tests share a fixture
 * that creates the SFXManager first, because water segments join its broadcasts. They change the
 * sound switch, broadcast through the manager and then read the loop's state. The sign test sets
 * the skin before it creates each sign.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "game/foundation/SFXManager.h"
#include "game/foundation/UserData.h"
#include "game/race/LevelData.h"
#include "game/race/SignSlope.h"
#include "game/race/TerrainInfo.h"
#include "support/TestWorld.h"

namespace {

struct AmbientFixture : ::testing::Test {
    TestWorld tw;
    SFXManager* sfx = nullptr;

    void SetUp() override { sfx = Engine::GameObject::Create("SFXManager")->AddComponent<SFXManager>(); }

    // A water segment with its ambient loop, as a level carries it.
    TerrainInfo* Water() {
        // The batch lives until the return, so the speed type and the loop, both set after
        // AddComponent, are in place when it closes.
        Engine::World::ConstructionBatch batch(tw.world);
        Engine::GameObject* go = Engine::GameObject::Create("Water");
        auto* loop = go->AddComponent<Engine::AudioSource>();
        // The source must not start by itself, or isPlaying would say nothing about the terrain's
        // part in it.
        loop->playOnAwake = false;
        loop->SetLoop(true);
        loop->SetClip(
            std::make_shared<Engine::AudioClip>("water_loop", std::vector<float>(1000, 0.0f), 1000));
        auto* terrain = go->AddComponent<TerrainInfo>();
        terrain->_speedModifyer = Configs::SPEED_TYPE::WATER;
        terrain->_audio = loop;
        return terrain;
    }
};

}  // namespace

TEST_F(AmbientFixture, LoopFollowsTheSoundSwitchThroughTheBroadcasts) {
    UserData::SetIsSound(false);
    TerrainInfo* water = Water();
    EXPECT_FALSE(water->_audio->isPlaying());
    UserData::SetIsSound(true);
    sfx->ReplayAudio();
    EXPECT_TRUE(water->_audio->isPlaying());
    sfx->PauseAudio(true);
    EXPECT_TRUE(water->_audio->isPaused());
    sfx->PauseAudio(false);
    EXPECT_TRUE(water->_audio->isPlaying());
    UserData::SetIsSound(false);
    sfx->ReplayAudio();
    EXPECT_FALSE(water->_audio->isPlaying());

    // A destroyed segment leaves the broadcasts; a silent one never joins.
    Engine::Destroy(water->gameObject());
    // The frame lets the destroy take effect before the broadcast list is checked.
    tw.Frame();
    EXPECT_TRUE(sfx->PlaySoundFX.Empty());
    Engine::GameObject::Create("Land")->AddComponent<TerrainInfo>();
    EXPECT_TRUE(sfx->PlaySoundFX.Empty());
}

TEST_F(AmbientFixture, SoundOnStartsTheLoopAtCreation) {
    // The sound switch is not set here, so the test relies on sound being on in a fresh fixture.
    TerrainInfo* water = Water();
    EXPECT_TRUE(water->_audio->isPlaying());
    EXPECT_EQ(sfx->PauseSoundFX.Count(), 1u);
}

TEST(LevelDataTest, MapLengthIsTheFinishSegmentsZ) {
    TestWorld tw;
    auto* level = Engine::GameObject::Create("Level")->AddComponent<LevelData>();
    EXPECT_FLOAT_EQ(level->MapLength(), 0.0f);
    Engine::GameObject* finish = Engine::GameObject::Create("Finish", level->transform());
    // Only z may count: if the height of 2 went into a distance, the result would be about 123.52,
    // which EXPECT_FLOAT_EQ tells apart from 123.5.
    finish->transform()->SetLocalPosition({0.0f, 2.0f, 123.5f});
    level->_finishLine = finish->AddComponent<TerrainInfo>();
    EXPECT_FLOAT_EQ(level->MapLength(), 123.5f);
}

TEST(SignSlopeTest, TakesTheMaterialOfTheSkinGroup) {
    TestWorld tw;
    std::vector<Engine::MaterialPtr> materials;
    for (int i = 0; i < 3; ++i)
        materials.push_back(std::make_shared<Engine::Material>("Sign" + std::to_string(i)));
    // Each call builds a new sign, so the skin has to be set before the call. The batch stays open
    // until _materials is filled.
    auto sign = [&] {
        Engine::World::ConstructionBatch batch(tw.world);
        Engine::GameObject* go = Engine::GameObject::Create("Sign");
        go->AddComponent<Engine::MeshRenderer>()->Setup(Engine::PrimitiveType::Cube, glm::vec4(1.0f));
        go->AddComponent<SignSlope>()->_materials = materials;
        return go->GetComponent<Engine::MeshRenderer>();
    };
    UserData::SetCurrentSkin(2);
    EXPECT_EQ(sign()->sharedMaterial, materials[2]);
    UserData::SetCurrentSkin(7);  // no material for that group: the sign keeps its own look
    // Opened before the sign is made, so that a message logged during its creation is caught.
    Engine::Log::Capture capture;
    Engine::MeshRenderer* fallback = sign();
    EXPECT_NE(fallback->sharedMaterial, nullptr);
    EXPECT_EQ(std::count(materials.begin(), materials.end(), fallback->sharedMaterial), 0);
    EXPECT_TRUE(capture.Contains("skin group 7"));
}
