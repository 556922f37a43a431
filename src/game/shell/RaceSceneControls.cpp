#include "game/shell/RaceSceneControls.h"

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "game/control/BtnBoost.h"
#include "game/control/BtnSelectAnimal.h"
#include "game/control/HighlightPulse.h"
#include "game/control/PlayerInput.h"
#include "game/control/ProgressBar.h"
#include "game/control/RaceManager.h"
#include "game/foundation/Icons.h"
#include "game/race/PlayerController.h"
#include "game/screens/PopupStyle.h"
#include "game/screens/UIScaler.h"

using namespace Engine;
using namespace PopupStyle;
namespace UI = Engine::UiFactory;

namespace {

constexpr float kFormButtonSpacing = 300.0f;  // canvas units between form buttons
// Heights of the bottom rows above the banner, canvas units: the form buttons
// in a race and START before it share the lowest row, the pre-race boosts sit
// above START, so nothing covers the racers, who stand higher.
constexpr float kBottomRowY = 330.0f;
constexpr float kBoostRowY = 545.0f;
constexpr float kBoostPictureScale = 0.55f;

RectTransform* RectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }
RectTransform* RectOf(Component* c) { return RectOf(c->gameObject()); }

template <class Handler>
void OnClick(Button* button, Handler handler) {
    button->onClick.Add(std::move(handler));
}

// A square menu button that shows its icon.
Button* MenuButton(Transform* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                   const std::string& icon, glm::vec4 color) {
    GameObject* go = UI::Rect(parent, name, anchor, position, {150.0f, 150.0f});
    Button* button = UI::AddButton(go, color, "", 34, "rounded(36)");
    Icons::Add(go->transform(), icon, {96.0f, 96.0f});
    return button;
}

BtnSelectAnimal* BuildFormButton(Transform* parent, int slot, PlayerInput* controls) {
    GameObject* go = UI::Rect(parent, "BtnAnimal" + std::to_string(slot), {0.5f, 0.0f},
                              {(slot - 1) * kFormButtonSpacing, kBottomRowY}, {240.0f, 240.0f});
    auto* form = go->AddComponent<BtnSelectAnimal>();
    form->_index = slot;
    form->_background = UI::AddImage(go, HUD_FORM_CARD, "rounded(40)");
    form->_button = go->AddComponent<Button>();
    form->_button->targetGraphic = form->_background.Get();
    GameObject* preview = UI::Rect(go->transform(), "Preview", {0.5f, 0.5f}, {0, 0}, {200, 200});
    form->_preview = UI::AddImage(preview, WHITE);
    form->_preview->raycastTarget = false;
    form->_preview->preserveAspect = true;
    // The selection frame: four gold bars just outside the button.
    GameObject* border = UI::Stretch(go->transform(), "Border");
    const glm::vec2 bars[4][2] = {{{0.0f, 130.0f}, {280.0f, 14.0f}},
                                  {{0.0f, -130.0f}, {280.0f, 14.0f}},
                                  {{-133.0f, 0.0f}, {14.0f, 274.0f}},
                                  {{133.0f, 0.0f}, {14.0f, 274.0f}}};
    for (const auto& bar : bars)
        UI::AddImage(UI::Rect(border->transform(), "Bar", {0.5f, 0.5f}, bar[0], bar[1]), HUD_GOLD, "box")
            ->raycastTarget = false;
    form->_border = border;
    Ref<PlayerInput> input(controls);
    Ref<BtnSelectAnimal> self(form);
    OnClick(form->_button.Get(), [input, self, slot] {
        if (!input || !self) return;
        // The press animation plays only for a press the controls accept.
        const bool accepted =
            input->IsEnableTouch() && input->_controller && input->_controller->CurrentModelIndex() != slot;
        input->OnClickChange(slot);
        if (accepted) self->OnClick();
    });
    return form;
}

BtnBoost* BuildBoostButton(Transform* parent, int slot) {
    GameObject* go = UI::Rect(parent, "BtnBoost" + std::to_string(slot), {0.5f, 0.0f},
                              {(slot - 1) * kFormButtonSpacing, 0.0f}, {200.0f, 150.0f});
    go->AddComponent<CanvasGroup>();
    auto* boost = go->AddComponent<BtnBoost>();
    boost->_index = slot;
    Button* button = UI::AddButton(go, HUD_PANEL, "", 40, "rounded(28)");
    GameObject* preview = UI::Rect(go->transform(), "Preview", {0.5f, 0.64f}, {0, 0}, {90, 90});
    // The picture keeps its native size (shared with the form buttons); the
    // card shows it at a size that leaves the price and the gain clear.
    preview->transform()->SetLocalScale(glm::vec3(kBoostPictureScale));
    boost->_previewImg = UI::AddImage(preview, WHITE);
    boost->_previewImg->raycastTarget = false;
    GameObject* gain = UI::Rect(go->transform(), "Gain", {0.0f, 1.0f}, {40.0f, -20.0f}, {70, 32});
    UI::AddText(gain, "+10%", 24, HUD_GOLD);
    // The price: coins, or the video mark of a rewarded ad.
    GameObject* coin = UI::Rect(go->transform(), "BtnCoin", {0.5f, 0.15f}, {0, 0}, {180, 50});
    UI::AddImage(coin, HUD_GREEN, "rounded(20)")->raycastTarget = false;
    Icons::Add(coin->transform(), "coin", {42.0f, 42.0f}, WHITE, {-52.0f, 0.0f});
    UI::AddText(UI::Rect(coin->transform(), "Label", {0.5f, 0.5f}, {20.0f, 0.0f}, {110, 50}), "200", 32);
    boost->_btnCoin = coin;
    GameObject* ads = UI::Rect(go->transform(), "BtnAds", {0.5f, 0.15f}, {0, 0}, {180, 50});
    UI::AddImage(ads, HUD_ORANGE, "rounded(20)")->raycastTarget = false;
    Icons::Add(ads->transform(), "video", {46.0f, 46.0f});
    boost->_btnAds = ads;
    GameObject* acquired = UI::Rect(go->transform(), "Acquired", {0.5f, 0.15f}, {0, 0}, {180, 50});
    UI::AddText(acquired, "BOOSTED", 32, HUD_GOLD);
    boost->_aquiredGroup = acquired;
    Ref<BtnBoost> self(boost);
    OnClick(button, [self] {
        if (self) self->OnClickBoost();
    });
    return boost;
}

ProgressBar* BuildProgressBar(Transform* parent, HudBands& bands) {
    GameObject* bar = UI::Rect(parent, "ProgressBar", {0.5f, 1.0f}, {0.0f, -190.0f}, {460.0f, 36.0f});
    UI::AddImage(bar, HUD_PANEL, "rounded(18)");
    auto* progress = bar->AddComponent<ProgressBar>();
    for (int end = 0; end < 2; ++end) {
        GameObject* label =
            UI::Rect(bar->transform(), end == 0 ? "LevelNow" : "LevelNext", {end == 0 ? 0.0f : 1.0f, 0.5f},
                     {end == 0 ? -60.0f : 60.0f, 0.0f}, {90, 90});
        UI::AddImage(label, end == 0 ? HUD_BLUE : HUD_PANEL, "circle");
        bands.ceilings.emplace_back(RectOf(label));
        progress->_textLevel[static_cast<size_t>(end)] =
            UI::AddText(UI::Stretch(label->transform(), "Text"), "1", 40);
    }
    for (int racer = 2; racer >= 0; --racer) {  // the player's marker on top
        GameObject* marker = UI::Rect(bar->transform(), "Marker" + std::to_string(racer), {0.5f, 0.5f},
                                      {-160.0f, 0.0f}, {44, 44});
        UI::AddImage(marker, RACER_MARKERS[racer], "circle")->raycastTarget = false;
        progress->_players.insert(progress->_players.begin(),
                                  dynamic_cast<RectTransform*>(marker->transform()));
    }
    return progress;
}

// The level's label and progress bar across the top.
void BuildLevelInfo(Transform* root, HudBands& bands) {
    GameObject* levelLabel = UI::Rect(root, "TextLevel", {0.5f, 1.0f}, {0.0f, -110.0f}, {600, 90});
    RaceManager* race = RaceManager::Instance();
    if (race) race->_textLevel = UI::AddText(levelLabel, "Level 1", 64);
    if (race) race->_currenProgressBar = BuildProgressBar(root, bands);
    bands.ceilings.emplace_back(RectOf(levelLabel));
    levelLabel->SetActive(false);
    if (race && race->_currenProgressBar) race->_currenProgressBar->gameObject()->SetActive(false);
}

// In-race controls ("InGameCV"): form buttons, restart, the timed boost.
void BuildInRaceControls(Transform* root, PlayerInput* controls, HudBands& bands) {
    GameObject* inGame = UI::Stretch(root, "InGameCV");
    controls->_inGameCV = inGame->AddComponent<CanvasGroup>();
    for (int slot = 0; slot < 3; ++slot) {
        controls->_listBtnAnimal.emplace_back(BuildFormButton(inGame->transform(), slot, controls));
        bands.floors.emplace_back(RectOf(controls->_listBtnAnimal.back().Get()));
    }
    Ref<PlayerInput> input(controls);
    Button* replay =
        MenuButton(inGame->transform(), "BtnReplay", {0.0f, 1.0f}, {100.0f, -300.0f}, "retry", HUD_PANEL);
    OnClick(replay, [input] {
        if (input) input->OnClickRestart();
    });
    controls->_btnReplay = replay->gameObject();
    bands.sides.emplace_back(RectOf(replay));
    Button* boost = MenuButton(inGame->transform(), "BtnBoostInRace", {1.0f, 0.0f}, {-110.0f, 640.0f},
                               "boost", HUD_ORANGE);
    // Its first child is the ad icon: the video mark of a rewarded ad, on a badge.
    GameObject* adIcon = UI::Rect(boost->transform(), "AdIcon", {1.0f, 1.0f}, {-14.0f, -14.0f}, {72, 56});
    UI::AddImage(adIcon, HUD_GREEN, "rounded(14)")->raycastTarget = false;
    Icons::Add(adIcon->transform(), "video", {52.0f, 52.0f});
    adIcon->transform()->SetAsFirstSibling();
    // The highlight that plays once an ad has unlocked the boost.
    controls->_boostNotifyEffect =
        HighlightPulse::Build(UI::Stretch(boost->transform(), "BoostNotify", -18.0f))->_animator;
    OnClick(boost, [input] {
        if (input) input->OnClickBoost();
    });
    controls->_btnBoost = boost;
    bands.sides.emplace_back(RectOf(boost));
    GameObject* tutBoost = UI::Rect(boost->transform(), "TutBoost", {0.5f, 1.0f}, {0.0f, 60.0f}, {220, 60});
    UI::AddText(tutBoost, "FREE!", 40, HUD_GOLD);
    controls->_tutBoost = tutBoost;
    GameObject* sliderGo =
        UI::Rect(inGame->transform(), "BoostSlider", {1.0f, 0.0f}, {-110.0f, 540.0f}, {160, 24});
    UI::AddImage(sliderGo, HUD_PANEL, "rounded(12)");
    auto* slider = sliderGo->AddComponent<Slider>();
    GameObject* fill = UI::Stretch(sliderGo->transform(), "Fill");
    UI::AddImage(fill, HUD_ORANGE, "rounded(12)")->raycastTarget = false;
    slider->fillRect = dynamic_cast<RectTransform*>(fill->transform());
    slider->interactable = false;
    controls->_boostSlider = slider;

    // Nothing is raced before a level has loaded.
    controls->_inGameCV->SetAlpha(0.0f);
    controls->_inGameCV->interactable = false;
    controls->_inGameCV->blocksRaycasts = false;
    replay->gameObject()->SetActive(false);
    boost->gameObject()->SetActive(false);
    sliderGo->SetActive(false);
}

// Pre-race controls ("StartGroup"): start, boosts, mode choice. Returns the group.
GameObject* BuildStartGroup(Transform* root, PlayerInput* controls, HudBands& bands) {
    GameObject* startGroup = UI::Stretch(root, "StartGroup");
    controls->_startGroup = startGroup;
    Ref<PlayerInput> input(controls);
    // The one word that is clearer than any icon.
    Button* start = UI::AddButton(
        UI::Rect(startGroup->transform(), "BtnStart", {0.5f, 0.0f}, {0.0f, kBottomRowY}, {560.0f, 170.0f}),
        HUD_GREEN, "START", 64, "rounded(36)");
    OnClick(start, [input] {
        if (!input) return;
        input->OnClickStart();
        if (input->_startGroup) input->_startGroup->SetActive(false);
    });
    controls->_btnStart = start->gameObject();
    bands.floors.emplace_back(RectOf(start));
    GameObject* boostGroup =
        UI::Rect(startGroup->transform(), "BoostGroup", {0.5f, 0.0f}, {0.0f, kBoostRowY + 80.0f},
                 {900, 160});  // the cards centre on its bottom edge
    for (int slot = 0; slot < 3; ++slot)
        controls->_listBoost.emplace_back(BuildBoostButton(boostGroup->transform(), slot));
    controls->_boostGroup = boostGroup;
    bands.floors.emplace_back(RectOf(boostGroup));
    Button* mode = MenuButton(startGroup->transform(), "BtnChooseMode", {1.0f, 1.0f}, {-100.0f, -300.0f},
                              "mode", HUD_BLUE);
    OnClick(mode, [input] {
        if (input) input->OnClickChooseMode();
    });
    controls->_btnChooseMode = mode->gameObject();
    bands.sides.emplace_back(RectOf(mode));

    // Nothing can be started before a level has loaded.
    startGroup->SetActive(false);
    start->gameObject()->SetActive(false);
    boostGroup->SetActive(false);
    mode->gameObject()->SetActive(false);
    return startGroup;
}

// The menu buttons: the zoo, the pets, the settings.
void BuildMenu(Transform* root, GameObject* startGroup, PlayerInput* controls, HudBands& bands) {
    Ref<PlayerInput> input(controls);
    // The zoo is between races: its button leaves with the start controls.
    Button* zoo =
        MenuButton(startGroup->transform(), "BtnZoo", {0.0f, 1.0f}, {100.0f, -480.0f}, "zoo", HUD_GREEN);
    GameObject* marker = UI::Rect(zoo->transform(), "Attention", {1.0f, 1.0f}, {-14.0f, -14.0f}, {40, 40});
    UI::AddImage(marker, HUD_ATTENTION, "circle")->raycastTarget = false;
    marker->transform()->SetAsFirstSibling();
    OnClick(zoo, [input] {
        if (input) input->OnClickZoo();
    });
    controls->_btnZoo = zoo->gameObject();
    bands.sides.emplace_back(RectOf(zoo));
    Button* pet = MenuButton(root, "BtnPet", {0.0f, 1.0f}, {100.0f, -660.0f}, "paw", HUD_ORANGE);
    OnClick(pet, [input] {
        if (input) input->OnClickPet();
    });
    Button* setting = MenuButton(root, "BtnSetting", {1.0f, 1.0f}, {-100.0f, -480.0f}, "gear", HUD_PANEL);
    bands.sides.emplace_back(RectOf(pet));
    bands.sides.emplace_back(RectOf(setting));
    OnClick(setting, [input] {
        if (input) input->OnClickSetting();
    });
    // The zoo button waits for the level load too.
    zoo->gameObject()->SetActive(false);
}

// The assistant's hint hand and the zoo tutorial, both hidden until called.
void BuildTutorials(Transform* root, PlayerInput* controls) {
    GameObject* hand = UI::Rect(root, "TutorialHand", {0.5f, 0.0f}, {0.0f, 0.0f}, {120, 120});
    UI::AddImage(hand, HUD_HINT_HAND, "circle")->raycastTarget = false;
    hand->SetActive(false);
    controls->_tutorialHand = hand;
    GameObject* tutorial = UI::Stretch(root, "TutorialZoo");
    Button* skip = UI::AddButton(tutorial, HUD_DIM);
    skip->gameObject()->SetName("TutorialZoo");
    GameObject* tip = UI::Rect(tutorial->transform(), "Tip", {0.5f, 0.6f}, {0, 0}, {900, 200});
    UI::AddText(tip, "Feed your animals in the ZOO to make them faster!", 54);
    GameObject* zooHand =
        UI::Rect(tutorial->transform(), "HandZooTut", {0.0f, 1.0f}, {160.0f, -540.0f}, {110, 110});
    UI::AddImage(zooHand, WHITE, "circle")->raycastTarget = false;
    controls->_handZooTut = zooHand->transform();
    Ref<PlayerInput> input(controls);
    OnClick(skip, [input] {
        if (input) input->HideTutorialZoo();
    });
    tutorial->SetActive(false);
    controls->_tutorialZoo = tutorial;
}

}  // namespace

void BuildRaceControls(PlayerInput* controls, PlayerController* player, HudBands& bands) {
    controls->_controller = player;
    Canvas* canvas = UI::RootCanvas("ControlsCanvas", 10);
    canvas->gameObject()->AddComponent<UIScaler>();
    Transform* root = canvas->transform();

    // Until a level has loaded nothing can be started or raced, and nothing
    // tells of a level: each part below starts hidden and the level load shows it.
    BuildLevelInfo(root, bands);
    BuildInRaceControls(root, controls, bands);
    GameObject* startGroup = BuildStartGroup(root, controls, bands);
    BuildMenu(root, startGroup, controls, bands);
    BuildTutorials(root, controls);

    // The developer's level entry stays hidden.
    GameObject* test = UI::Rect(root, "TestInput", {0.5f, 1.0f}, {0.0f, -40.0f}, {300, 60});
    controls->_testInput = test->AddComponent<InputField>();
    test->SetActive(false);
}
