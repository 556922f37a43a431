// Draws the popups in a real window: each shows its panel where the layout
// puts it, with its buttons inside the screen. Runs under Xvfb through
// GlSceneUnderXvfb; FORMDASH_TEST_SHOTS=DIR keeps the pictures.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/window/Window.h"
#include "game/control/PetDataSO.h"
#include "game/pets/NewPetView.h"
#include "game/pets/PetView.h"
#include "game/screens/EndView.h"
#include "game/screens/RateView.h"
#include "game/screens/StartView.h"
#include "screens/ScreensFixture.h"
#include "support/XvfbRun.h"

using Engine::PixelImage;

namespace {

// Fixture that adds a real window and a GL renderer to the world ScreensTest builds, so a test can
// show a popup through the host and then check the pixels it drew.
class GlPopups : public ScreensTest {
protected:
    void SetUp() override {
        // The skip comes before the base SetUp, so nothing has been built when there is no
        // display. GoogleTest still calls TearDown after a skip, and the null window there tells
        // it to leave the base alone.
        if (!XvfbRun::HasDisplay()) GTEST_SKIP() << "needs a display; GlSceneUnderXvfb runs this suite";
        ScreensTest::SetUp();
        std::string error;
        window = Engine::Window::Open({}, error);
        ASSERT_TRUE(window) << error;
        window->Show(tw->world);
        renderer = Engine::GlRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;
        Engine::SpriteAtlas::SetRenderer(renderer.get());
        Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>()->backgroundColor = {0.3f, 0.6f,
                                                                                                 0.9f, 1};
    }
    void TearDown() override {
        // The atlas holds a raw pointer to a renderer this fixture owns, so it is cleared before
        // the members are destroyed.
        Engine::SpriteAtlas::SetRenderer(nullptr);
        if (window) ScreensTest::TearDown();
    }
    // Steps one frame first so that changes made since the last one reach the picture. The pixels
    // are read before Present, because a buffer swap leaves the back buffer's contents undefined.
    PixelImage Draw(const std::string& name) {
        Frame();
        renderer->Render(tw->world, window->drawableSize());
        PixelImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        window->Present();
        if (const char* dir = std::getenv("FORMDASH_TEST_SHOTS"))
            Engine::WritePng(image, std::string(dir) + "/" + name + ".png");
        return image;
    }
    // The colour at canvas units from the screen centre (the window is half the reference canvas).
    static glm::vec3 At(const PixelImage& image, glm::vec2 fromCentre) {
        // The picture's rows count down from the top while canvas y goes up, hence the flip. For
        // example {-420, -600} becomes (120, 360), halves to (60, 180) and reads pixel (60, 779).
        const glm::vec2 p = (fromCentre + glm::vec2(540, 960)) * 0.5f;
        return glm::vec3(image.At(static_cast<int>(p.x), 959 - static_cast<int>(p.y))) / 255.0f;
    }
    // Every active button of the popup lies inside the screen.
    static void ButtonsOnScreen(Engine::GameObject* popup) {
        for (Engine::Button* b : popup->GetComponentsInChildren<Engine::Button>()) {
            const Engine::Rect r = static_cast<Engine::RectTransform*>(b->transform())->worldRect();
            EXPECT_GE(r.x, 0.0f) << b->gameObject()->name();
            EXPECT_GE(r.y, 0.0f) << b->gameObject()->name();
            // The right and top edges get half a unit of slack on the 1080 by 1920 canvas; the
            // left and bottom edges get none.
            EXPECT_LE(r.x + r.width, 1080.5f) << b->gameObject()->name();
            EXPECT_LE(r.y + r.height, 1920.5f) << b->gameObject()->name();
        }
    }
    // Compares each channel on its own; a difference of 0.08 is about 20 steps of 255.
    static bool Near(glm::vec3 a, glm::vec3 b) {
        return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(0.08f)));
    }

    // Members are destroyed in reverse order, so the renderer goes while its window still exists.
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::GlRenderer> renderer;
};

const glm::vec3 kPanel{1.0f, 0.965f, 0.898f};  // the cream of the panels

}  // namespace

TEST_F(GlPopups, TheResultsShowThePanelRanksAndWheel) {
    UserData::SetCurrentLevel(41);
    host->ShowEndView(1);
    EndView* view = host->EndView();
    view->SetupPlayerMedal(0, "You", nullptr);
    Run(0.6);
    const PixelImage image = Draw("EndView");
    EXPECT_TRUE(Near(At(image, {-420, -600}), kPanel)) << "panel corner area";
    // A point that must differ from the panel: a bare panel with nothing on top would pass the
    // check above but fail here.
    EXPECT_FALSE(Near(At(image, {0, -330}), kPanel)) << "the wheel's button";
    ButtonsOnScreen(view->gameObject());
}

// Takes four popups through one world in turn, closing or finishing each and running some time
// before the next is shown.
TEST_F(GlPopups, TheRollRatingPetsAndNewPetAreDrawn) {
    host->ShowStartView(
        {Configs::ANIMAL_TYPE::HORSE, Configs::ANIMAL_TYPE::FISH, Configs::ANIMAL_TYPE::MONKEY});
    Run(0.2);
    Engine::Input::InjectPointerDown({540, 1500});
    // This frame separates press and release, so the input is seen as held for a frame.
    Frame();
    Engine::Input::InjectPointerUp({540, 1500});
    // The picture itself is not sampled here; the only check is that Draw can read it back.
    Draw("StartView");
    Run(1.0);

    host->ShowRateView();
    Run(0.5);
    PixelImage image = Draw("RateView");
    EXPECT_TRUE(Near(At(image, {-400, -300}), kPanel));
    ButtonsOnScreen(host->RateView()->gameObject());
    host->RateView()->OnClickClose();
    Run(0.4);

    UserData::SetCurrentLevel(10);
    host->ShowPetView();
    Run(0.5);
    image = Draw("PetView");
    EXPECT_TRUE(Near(At(image, {-440, -650}), kPanel));  // below the list, inside the panel
    host->PetView()->OnClickHide(false);
    Run(0.4);

    auto pets = PetDataSO::Load();
    host->ShowNewPetView(pets->Data()[0], false);
    Run(0.6);
    image = Draw("NewPetView");
    EXPECT_TRUE(Near(At(image, {-400, -450}), kPanel));
    ButtonsOnScreen(host->NewPetView()->gameObject());
}
