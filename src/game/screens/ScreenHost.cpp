/*
 * Builds the popup canvas in code and hands its parts to a UIManager on the same object. The coin
 * panel, version label, popup layer and overlay layer are created first, then stored in the
 * manager's fields, so the returned host is fully wired.
 */
#include "game/screens/ScreenHost.h"

#include "engine/ui/UiFactory.h"
#include "game/foundation/Icons.h"
#include "game/screens/PopupStyle.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIScaler.h"

using namespace Engine;
namespace UI = Engine::UiFactory;

namespace {
constexpr int kSortingOrder = 100;  // over the scene's controls
}  // namespace

UIManager* BuildScreenHost() {
    Canvas* canvas = UI::RootCanvas("PopupCanvas", kSortingOrder);
    canvas->gameObject()->AddComponent<UIScaler>();
    Transform* root = canvas->transform();
    GameObject* coins = UI::Rect(root, "CoinPanel", {1.0f, 1.0f}, {-190.0f, -80.0f}, {320, 90});
    // Keeps the panel image from catching touches meant for the controls below it.
    UI::AddImage(coins, PopupStyle::HUD_PANEL, "rounded(45)")->raycastTarget = false;
    GameObject* coinIcon = UI::Rect(coins->transform(), "CoinIcon", {0.0f, 0.5f}, {45.0f, 0.0f}, {80, 80});
    Icons::Add(coinIcon->transform(), "coin", {80.0f, 80.0f});
    GameObject* coinText = UI::Rect(coins->transform(), "TextCoin", {0.5f, 0.5f}, {30.0f, 0.0f}, {220, 80});
    Text* coinLabel = UI::AddText(coinText, "0", 52);
    GameObject* version = UI::Rect(root, "VersionText", {0.5f, 0.0f}, {0.0f, 30.0f}, {600, 50});
    Text* versionLabel = UI::AddText(version, "", 28, {1.0f, 1.0f, 1.0f, 0.6f});
    // Later siblings draw over earlier ones: popups must follow the coin panel and version label,
    // and the overlay must come last.
    GameObject* popups = UI::Stretch(root, "Popups");
    GameObject* overlay = UI::Stretch(root, "Overlay");

    auto* host = canvas->gameObject()->AddComponent<UIManager>();
    host->_popup = popups->transform();
    host->_overLay = overlay->transform();
    host->_textCoin = coinLabel;
    host->_coinPanel = coins;
    host->_versionText = versionLabel;
    return host;
}
