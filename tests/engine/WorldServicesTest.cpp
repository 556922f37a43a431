// The services behind the engine's static calls belong to the current world;
// a world made inside another is current until it goes.
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/PerWorld.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Screen.h"

using namespace Engine;

namespace {

struct Note {
    std::string text;
};

struct CounterTag;
PerWorld<int, CounterTag> g_counter;

// Reads a world service while its object is torn down with the world.
struct CountsOnDestroy : Component {
    static inline int seen = 0;
    void OnDestroy() override {
        g_counter = g_counter + 1;
        seen = g_counter;
    }
};

}  // namespace

TEST(WorldServices, AWorldInsideAnotherStartsFreshAndTheOuterOneIsCurrentAgainAfterIt) {
    TempDir content;
    std::ofstream(content / "Note.json") << R"({"text": "from the file"})";
    TestWorld outer;
    Input::InjectKeyDown(KeyCode::A);
    outer.Frame();
    Screen::SetResolution(500, 900);
    g_counter = 3;
    Resources::SetContentRoot(content.path);
    Resources::RegisterLoader<Note>(
        [](const ContentNode& node) { return std::make_shared<Note>(Note{node.Get<std::string>("text")}); });
    Resources::Register<Note>("Built", std::make_shared<Note>(Note{"built in the outer world"}));
    {
        TestWorld inner;
        EXPECT_EQ(&World::Current(), &inner.world);
        EXPECT_EQ(inner.world.outer(), &outer.world);
        EXPECT_FALSE(Input::GetKey(KeyCode::A));
        EXPECT_EQ(Screen::width(), Screen::kDefaultWidth);
        EXPECT_EQ(g_counter, 0);
        // It reads the content as the outer world does, with builders and a cache of its own.
        EXPECT_EQ(Resources::ContentRoot(), content.path);
        auto note = Resources::Load<Note>("Note");
        ASSERT_TRUE(note);
        EXPECT_EQ(note->text, "from the file");
        Log::Capture log;
        EXPECT_EQ(Resources::Load<Note>("Built"), nullptr);
        Screen::SetResolution(100, 100);
        Input::InjectKeyDown(KeyCode::B);
        inner.Frame();
    }
    EXPECT_EQ(&World::Current(), &outer.world);
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    EXPECT_EQ(Screen::width(), 500);
    EXPECT_EQ(g_counter, 3);
    ASSERT_TRUE(Resources::Load<Note>("Built"));
}

TEST(WorldServices, ObjectsAreTornDownWhileTheWorldsServicesStillServe) {
    auto world = std::make_unique<TestWorld>();
    GameObject::Create("Counter")->AddComponent<CountsOnDestroy>();
    g_counter = 10;
    world.reset();
    EXPECT_EQ(CountsOnDestroy::seen, 11) << "the teardown saw the world's own value, not a fresh one";
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
    TestWorld next;
    EXPECT_EQ(g_counter, 0);
}
