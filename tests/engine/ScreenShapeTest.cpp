// How the engine fits the game to a screen's shape: the portrait frame of a
// wide window, and the race camera's field of view on a narrow screen.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "engine/anim/CinemachineVirtualCamera.h"
#include "engine/window/Window.h"

using Engine::CinemachineVirtualCamera;
using Engine::Window;

TEST(ScreenShape, AWindowWiderThanThreeByFourLetterboxesToAPortraitFrame) {
    struct Case {
        glm::ivec2 window;
        glm::ivec4 frame;
    } cases[] = {
        {{540, 960}, {0, 0, 540, 960}},     // 16:9 portrait fills the window
        {{720, 1560}, {0, 0, 720, 1560}},   // 19.5:9 too
        {{768, 1024}, {0, 0, 768, 1024}},   // exactly 3:4
        {{1280, 720}, {370, 0, 540, 720}},  // landscape: a centred 3:4 frame
        {{1000, 1000}, {125, 0, 750, 1000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Window::PortraitFrame(c.window), c.frame) << c.window.x << "x" << c.window.y;
}

TEST(ScreenShape, TheCameraWidensOnlyWhereTheScreenIsTooNarrowForItsSpan) {
    const float horizontal = 42.0f;
    // 4:3 portrait already spans more than 42 degrees across at 55 vertical.
    EXPECT_FLOAT_EQ(CinemachineVirtualCamera::FitFieldOfView(55.0f, horizontal, 0.75f), 55.0f);
    for (float aspect : {9.0f / 16.0f, 9.0f / 19.5f}) {
        const float vertical = CinemachineVirtualCamera::FitFieldOfView(55.0f, horizontal, aspect);
        EXPECT_GT(vertical, 55.0f);
        const float across = glm::degrees(2.0f * std::atan(std::tan(glm::radians(vertical) * 0.5f) * aspect));
        EXPECT_NEAR(across, horizontal, 0.01f) << "aspect " << aspect;
    }
    EXPECT_FLOAT_EQ(CinemachineVirtualCamera::FitFieldOfView(55.0f, 0.0f, 0.3f), 55.0f)
        << "0 turns the fit off";
}
