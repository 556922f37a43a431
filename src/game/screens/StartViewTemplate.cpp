/*
 * Lays out the pre-race roll and wires its reels. The view and the shared frame come first, then
 * the banner and texts, and last a loop that builds a gold frame, a masked window and a stack of
 * items per reel. The RandomRoller on the frame receives its index, positions and items here, and
 * the view collects the rollers in the order it later pairs them with animals.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/PopupStyle.h"
#include "game/screens/PopupTemplates.h"
#include "game/screens/RandomRoller.h"
#include "game/screens/StartView.h"

using Engine::GameObject;
using namespace Engine::UiFactory;
using namespace PopupStyle;

namespace {

constexpr int REEL_COUNT = 3;
constexpr float REEL_SIZE = 280.0f;     // canvas units of a reel's window
constexpr float REEL_SPACING = 320.0f;  // centre to centre
// Must not exceed the number of entries in _listDefaultPos, which the item loop indexes unchecked.
constexpr int ITEMS_PER_REEL = 3;

}  // namespace

namespace PopupTemplates {

// The roll sits over the start of the race: a light backdrop, a banner and
// three slot windows side by side.
void BuildStartView(GameObject& root) {
    auto* view = root.AddComponent<StartView>();
    view->_targetAlpha = 0.4f;
    GameObject* panel = MakeFrame(root, view, {1000.0f, 700.0f}, "");
    Picture(panel->transform(), "Banner", {1000.0f, 700.0f}, Rgb(0x3a2a5a, 0.92f), "rounded(48)");
    AddText(Rect(panel->transform(), "Title", {0.5f, 1.0f}, {0.0f, -90.0f}, {900.0f, 120.0f}), "YOUR FORMS",
            72, GOLD)
        ->fontStyle = Engine::Text::FontStyle::Bold;
    AddText(Rect(panel->transform(), "Hint", {0.5f, 0.0f}, {0.0f, 70.0f}, {900.0f, 80.0f}), "TAP TO SKIP", 44,
            Rgb(0xffffff, 0.8f));

    for (int r = 0; r < REEL_COUNT; ++r) {
        // Subtracting 1 centres exactly three reels: x is -320, 0 and 320. Frames 300 wide leave
        // gaps of 20.
        const float x = (static_cast<float>(r) - 1.0f) * REEL_SPACING;
        GameObject* frame = Rect(panel->transform(), "Reel" + std::to_string(r), {0.5f, 0.5f}, {x, -10.0f},
                                 {REEL_SIZE + 20.0f, REEL_SIZE + 20.0f});
        AddImage(frame, GOLD, "rounded(36)")->raycastTarget = false;
        GameObject* window =
            Picture(frame->transform(), "Window", {REEL_SIZE, REEL_SIZE}, Rgb(0xfffaf0), "rounded(30)")
                ->gameObject();
        // Clips the items waiting above or below; without it they would show outside the window.
        window->AddComponent<Engine::RectMask2D>();
        auto* roller = frame->AddComponent<RandomRoller>();
        // Sets the stagger in InitRoller, so reels further right roll longer.
        roller->_index = r;
        // Rest in the window, enter from above, leave below.
        roller->_listDefaultPos = {0.0f, REEL_SIZE, -REEL_SIZE};
        for (int i = 0; i < ITEMS_PER_REEL; ++i) {
            // The positions must be filled in before this. Item 1 stands at 280 and its lower edge
            // at 170, clear of the window's top edge at 140. Item 0 must be the one at rest, since
            // ForceFinishRoll shows the animal on it.
            GameObject* item = Rect(window->transform(), "Item" + std::to_string(i), {0.5f, 0.5f},
                                    {0.0f, roller->_listDefaultPos[i]}, {220.0f, 220.0f});
            AddImage(item, WHITE)->raycastTarget = false;
            // The cast is unchecked and relies on Rect giving its objects a RectTransform.
            roller->_listDefaultItem.push_back(static_cast<Engine::RectTransform*>(item->transform()));
        }
        // Push order is screen order: the first animal offered goes to the leftmost reel.
        view->_randomRoller.push_back(roller);
    }
}

}  // namespace PopupTemplates
