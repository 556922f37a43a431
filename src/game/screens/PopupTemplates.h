#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/screens/UnlockInfo.h"

namespace Engine {
class CanvasGroup;
class ContentNode;
class GameObject;
class Image;
class Transform;
}  // namespace Engine
class Popup;

// The popup templates of the screen host, laid out for the portrait
// 1080x1920 reference canvas and registered under their "Prefabs/Popups/..."
// paths. The buttons carry stable names ("BtnClose", "BtnNoThanks", ...) so
// code that answers a popup (tests, the headless autopilot) finds them.
namespace PopupTemplates {

// Registers every template (again after Resources::Reset()).
void Register();

// The results' authored values, read from "Screens/EndView".
struct EndViewContent {
    std::vector<int> RewardTiers;
    std::vector<int> WheelSegments;
    std::vector<UnlockInfo> UnlockRanges;
};
// Throws ContentError naming the field when a value is missing or out of range.
EndViewContent ReadEndViewContent(const Engine::ContentNode& root);

// The parts every popup shares: the full-screen backdrop and the centred
// content panel, wired into `popup`. Returns the panel.
Engine::GameObject* MakeFrame(Engine::GameObject& root, Popup* popup, glm::vec2 panelSize,
                              const std::string& background = "rounded(48)");

// Per-popup layouts (one file each).
void BuildStartView(Engine::GameObject& root);
void BuildEndView(Engine::GameObject& root);
void BuildMinorViews();  // rating, gift, connection, settings and the toast

}  // namespace PopupTemplates
