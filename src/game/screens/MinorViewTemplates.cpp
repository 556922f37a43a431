/*
 * Builds the object trees of the rating, gift, connection and settings popups and of the toast,
 * and registers each builder under its UIManager path. A popup builder adds the view component to
 * the root, has MakeFrame supply the backdrop and panel, fills the panel, and wires the buttons to
 * the view's methods. The toast has no frame and no buttons. Button names matter beyond this code:
 * KeyboardControls finds BtnClose, BtnLater and BtnRetry by name.
 */
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/Icons.h"
#include "game/screens/ConnectionView.h"
#include "game/screens/PopupStyle.h"
#include "game/screens/PopupTemplates.h"
#include "game/screens/RateView.h"
#include "game/screens/RewardView.h"
#include "game/screens/SettingButton.h"
#include "game/screens/Toast.h"
#include "game/screens/UIManager.h"

using Engine::GameObject;
using Engine::Prefab;
using Engine::Ref;
using Engine::Resources;
using namespace Engine::UiFactory;
using namespace PopupStyle;

namespace {

// The offset counts upwards from the panel's middle, so the rating view's 130 puts the message
// above its stars at -60.
Engine::Text* Body(Engine::Transform* panel, const std::string& text, float y, glm::vec2 size,
                   int fontSize = 48) {
    return AddText(Rect(panel, "Message", {0.5f, 0.5f}, {0.0f, y}, size), text, fontSize, BODY);
}

void BuildRateView(GameObject& root) {
    auto* view = root.AddComponent<RateView>();
    GameObject* panel = PopupTemplates::MakeFrame(root, view, {900.0f, 760.0f});
    Title(panel->transform(), "RATE US");
    Body(panel->transform(), "Enjoying the race? Tap a star!", 130.0f, {800.0f, 140.0f});
    // The click handlers hold a Ref and check it on each click instead of relying on a raw pointer
    // staying valid.
    Ref<RateView> self(view);
    for (int i = 0; i < 5; ++i) {
        // Centres the row on the panel: i = 0 gives -320, i = 2 gives 0 and i = 4 gives 320. Slots
        // 140 wide at a step of 160 leave gaps of 20, and the row spans 780 of the panel's 900.
        const float x = (static_cast<float>(i) - 2.0f) * 160.0f;
        GameObject* slot = Rect(panel->transform(), std::string("BtnStar").append(std::to_string(i)),
                                {0.5f, 0.5f}, {x, -60.0f}, {140.0f, 140.0f});
        Engine::Button* button = AddButton(slot, GREY);
        // The cast relies on AddButton having made an Image the button's target graphic.
        static_cast<Engine::Image*>(button->targetGraphic.Get())->sprite =
            Icons::Sprite("star_slot", {140.0f, 140.0f});
        GameObject* star = Icons::Add(slot->transform(), "star", {140.0f, 140.0f})->gameObject();
        // The star lies over its slot and starts hidden. The view gets it at the same index that
        // the click handler passes to OnClickStars, so the two must stay in step.
        star->SetActive(false);
        view->_stars[i] = star;
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        button->onClick.Add([self, i] {
            if (RateView* v = self.Get()) v->OnClickStars(i);
        });
    }
    CloseButton(panel->transform())->onClick.Add([self] {
        if (RateView* v = self.Get()) v->OnClickClose();
    });
    // Does the same as the close button; both end in OnClickClose.
    LabelButton(panel->transform(), "BtnLater", {0.5f, 0.0f}, {0.0f, 110.0f}, {420.0f, 120.0f}, GREY, "LATER")
        ->onClick.Add([self] {
            if (RateView* v = self.Get()) v->OnClickClose();
        });
}

void BuildRewardView(GameObject& root) {
    auto* view = root.AddComponent<RewardView>();
    GameObject* panel = PopupTemplates::MakeFrame(root, view, {880.0f, 900.0f});
    Title(panel->transform(), "FREE GIFT");
    GameObject* coin = Rect(panel->transform(), "Coin", {0.5f, 0.5f}, {0.0f, 120.0f}, {240.0f, 240.0f});
    Icons::Add(coin->transform(), "coin", {240.0f, 240.0f});
    // The label takes its number from REWARD_VALUE, so changing the constant changes the text with
    // it.
    AddText(Rect(panel->transform(), "Amount", {0.5f, 0.5f}, {0.0f, -60.0f}, {600.0f, 110.0f}),
            std::string("+").append(std::to_string(RewardView::REWARD_VALUE)), 80, TITLE);
    Ref<RewardView> self(view);
    IconLabelButton(panel->transform(), "BtnClaim", {0.5f, 0.0f}, {0.0f, 150.0f}, {560.0f, 140.0f}, ORANGE,
                    "video", "CLAIM")
        ->onClick.Add([self] {
            if (RewardView* v = self.Get()) v->OnClickClaim();
        });
    CloseButton(panel->transform())->onClick.Add([self] {
        if (RewardView* v = self.Get()) v->OnClickHide(false);
    });
}

void BuildConnectionView(GameObject& root) {
    auto* view = root.AddComponent<ConnectionView>();
    GameObject* panel = PopupTemplates::MakeFrame(root, view, {860.0f, 640.0f});
    Title(panel->transform(), "NO CONNECTION");
    Body(panel->transform(), "Please check your internet connection and try again.", 40.0f, {760.0f, 200.0f});
    Ref<ConnectionView> self(view);
    // This popup has no close button, so BtnRetry is the one that CloseTopPopup finds: Escape here
    // means retry.
    LabelButton(panel->transform(), "BtnRetry", {0.5f, 0.0f}, {0.0f, 120.0f}, {480.0f, 130.0f}, GREEN,
                "RETRY")
        ->onClick.Add([self] {
            if (ConnectionView* v = self.Get()) v->OnClickRetry();
        });
}

void BuildSettingView(GameObject& root) {
    // The plain base class is enough, since each row carries its own behaviour in a SettingButton.
    auto* view = root.AddComponent<Popup>();
    view->_isPause = true;  // the race waits while the player changes settings
    GameObject* panel = PopupTemplates::MakeFrame(root, view, {860.0f, 900.0f});
    Title(panel->transform(), "SETTINGS");
    struct Row {
        Configs::SETTING_BUTTON state;
        const char* name;
        const char* label;
    };
    const Row rows[] = {{Configs::SETTING_BUTTON::MUSIC, "BtnMusic", "MUSIC"},
                        {Configs::SETTING_BUTTON::SOUND, "BtnSound", "SOUND"},
                        {Configs::SETTING_BUTTON::VIBRATE, "BtnVibrate", "VIBRATION"}};
    // Three rows at a step of 170 land at 170, 0 and -170, even around the panel's middle. A
    // fourth row would need a higher start or a smaller step.
    float y = 170.0f;
    for (const Row& row : rows) {
        AddText(Rect(panel->transform(), std::string(row.label) + "Label", {0.5f, 0.5f}, {-150.0f, y},
                     {400.0f, 110.0f}),
                row.label, 52, TITLE, Engine::TextAnchor::MiddleLeft);
        GameObject* go = Rect(panel->transform(), row.name, {0.5f, 0.5f}, {230.0f, y}, {220.0f, 110.0f});
        Engine::Button* button = AddButton(go, GREY, "", 48, "rounded(55)");
        // The grey button itself is the background of the OFF state, so only the word is added
        // here.
        GameObject* off = Stretch(go->transform(), "Off", 10.0f);
        AddText(off, "OFF", 44, WHITE)->raycastTarget = false;
        // The green pill covers the OFF label and leaves a grey rim of 6 on each side: 220 - 208
        // and 110 - 98 are both 12. Each radius is half its height, 55 of 110 and 49 of 98, which
        // makes the ends fully round.
        GameObject* on = Picture(go->transform(), "On", {208.0f, 98.0f}, GREEN, "rounded(49)")->gameObject();
        AddText(Stretch(on->transform(), "Label"), "ON", 44, WHITE);
        auto* toggle = go->AddComponent<SettingButton>();
        toggle->state = row.state;
        // The order counts: the OFF object is at index 0 and the ON object at index 1.
        toggle->_listIcon = {Ref<GameObject>(off), Ref<GameObject>(on)};
        Ref<SettingButton> bound(toggle);
        button->onClick.Add([bound] {
            if (SettingButton* b = bound.Get()) b->OnClickBtn();
        });
        y -= 170.0f;
    }
    Ref<Popup> self(view);
    CloseButton(panel->transform())->onClick.Add([self] {
        if (Popup* v = self.Get()) v->OnClickHide(false);
    });
}

void BuildToast(GameObject& root) {
    // Point anchors at the centre give the toast a fixed size, where MakeFrame would stretch it
    // over the whole parent.
    auto* rect = static_cast<Engine::RectTransform*>(root.transform());
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({760.0f, 130.0f});
    auto* toast = root.AddComponent<Toast>();
    // The group sits on the root, so its alpha covers the box and the text together.
    toast->_canvasGroup = root.AddComponent<Engine::CanvasGroup>();
    toast->_canvasGroup->blocksRaycasts = false;  // a message never swallows a tap
    Engine::Image* background = AddImage(&root, Rgb(0x2b2118, 0.85f));
    background->raycastTarget = false;
    SetRounded(background, 40.0f);
    // Long messages shrink to fit the box rather than spill out of it.
    Engine::Text* text = AddText(Stretch(root.transform(), "Text", 24.0f), "", 48, WHITE);
    // The upper limit equals the label's own size of 48, so fitting can only make the text
    // smaller, down to 28.
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 28;
    text->resizeTextMaxSize = 48;
    toast->_text = text;
}

}  // namespace

namespace PopupTemplates {

// Called from PopupTemplates::Register, which registers the larger screens itself.
void BuildMinorViews() {
    Resources::RegisterPrefab(UIManager::RATE_VIEW_PATH, Prefab{"RateView", BuildRateView, true});
    Resources::RegisterPrefab(UIManager::REWARD_VIEW_PATH, Prefab{"RewardView", BuildRewardView, true});
    Resources::RegisterPrefab(UIManager::CONNECTION_VIEW_PATH,
                              Prefab{"ConnectionView", BuildConnectionView, true});
    Resources::RegisterPrefab(UIManager::SETTING_VIEW_PATH, Prefab{"SettingView", BuildSettingView, true});
    Resources::RegisterPrefab(UIManager::TOAST_PATH, Prefab{"Toast", BuildToast, true});
}

}  // namespace PopupTemplates
