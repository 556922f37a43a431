/*
 * Builds the object tree of the results popup and fills in the EndView fields that its logic
 * reads. BuildEndView loads the content first, because the tiers, unlock ranges and wheel segments
 * come from it, then makes the panel and hands it to the builders of the rank, unlock and bonus
 * groups. Rectangles that must change for an MREC are entered in _listMoveY on the way. Nothing
 * moves here: EndView applies that list when it shows a result.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/Icons.h"
#include "game/screens/AnimateButton.h"
#include "game/screens/BonusRotator.h"
#include "game/screens/EndView.h"
#include "game/screens/PlayerRankInfo.h"
#include "game/screens/PopupStyle.h"
#include "game/screens/PopupTemplates.h"

using Engine::GameObject;
using Engine::Ref;
using namespace Engine::UiFactory;
using namespace PopupStyle;

namespace {

constexpr const char* CONTENT_PATH = "Screens/EndView";
constexpr float WHEEL_RADIUS = 300.0f;  // canvas units from the needle's hub to the segment centres
// With an MREC (see EndView::MrecMove): the panel grows this much upwards.
constexpr float MREC_PANEL_GROWTH = 120.0f;

// The cast is unchecked, so the object must be a UI object whose transform is a RectTransform.
Engine::RectTransform* RectOf(GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

// The authored tiers, wheel and unlock ranges; the built-in defaults when the
// file is missing or broken (the error names the file and the field).
PopupTemplates::EndViewContent LoadContent() {
    // The empty range list makes EndView::FindUnlock return null, so with the defaults the results
    // go straight to the bonus step.
    PopupTemplates::EndViewContent fallback{{500, 400, 300}, {2, 3, 4, 5, 4, 3, 2}, {}};
    try {
        // A missing file gives a null node and falls through to the error below, while a broken
        // one throws. Both end at the fallback; exceptions other than ContentError pass on to the
        // caller.
        if (auto node = Engine::Resources::ReadContent(CONTENT_PATH))
            return PopupTemplates::ReadEndViewContent(*node);
        Engine::Log::Error(std::string("EndView: no results content at \"") + CONTENT_PATH +
                           "\"; using the default tiers and no unlock ranges");
    } catch (const Engine::ContentError& error) {
        Engine::Log::Error(std::string("EndView: ") + error.what() +
                           "; using the default tiers and no unlock ranges");
    }
    return fallback;
}

void BuildRankGroup(EndView* view, Engine::Transform* panel) {
    GameObject* group = Rect(panel, "RankGroup", {0.5f, 0.5f}, {0.0f, 170.0f}, {820.0f, 380.0f});
    view->_rankGroup = group;
    // With an MREC the group's centre goes from 170 to 485 and its 820x380 area shrinks to
    // 656x304.
    view->_listMoveY.push_back({RectOf(group), {0.0f, 315.0f}, 0.8f});
    const glm::vec4 medals[3] = {GOLD, SILVER, BRONZE};
    for (int i = 0; i < 3; ++i) {
        // Rows are 125 apart and 110 high, which leaves a gap of 15: they sit at -60, -185 and
        // -310 from the top of the group.
        GameObject* row = Rect(group->transform(), "Rank" + std::to_string(i + 1), {0.5f, 1.0f},
                               {0.0f, -60.0f - 125.0f * static_cast<float>(i)}, {820.0f, 110.0f});
        Engine::Image* background = AddImage(row, Rgb(0xf2e3c8));
        background->raycastTarget = false;
        SetRounded(background, 30.0f);
        GameObject* medal = Rect(row->transform(), "Medal", {0.0f, 0.5f}, {70.0f, 0.0f}, {90.0f, 90.0f});
        AddImage(medal, medals[i], "circle")->raycastTarget = false;
        AddText(Stretch(medal->transform(), "Place"), std::to_string(i + 1), 52, TITLE);
        auto* info = row->AddComponent<PlayerRankInfo>();
        GameObject* flag = Rect(row->transform(), "Flag", {0.5f, 0.5f}, {-200.0f, 0.0f}, {96.0f, 64.0f});
        info->_flag = AddImage(flag, WHITE);
        info->_flag->raycastTarget = false;
        GameObject* name = Rect(row->transform(), "Name", {0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 100.0f});
        info->_name = AddText(name, "You", 52, TITLE);
        // The rows are added in order of place, which makes index 0 first place, as
        // EndView::SetupPlayerMedal expects.
        view->_playerRankInfo.push_back(info);
    }
}

void BuildUnlockGroup(EndView* view, Engine::Transform* panel) {
    // Placed at the same spot as the rank group, since only one of them is meant to show: EndView
    // hides the ranks at setup and BonusStep swaps the two.
    GameObject* group = Rect(panel, "UnlockGroup", {0.5f, 0.5f}, {0.0f, 170.0f}, {820.0f, 520.0f});
    view->_unlockGroup = group->AddComponent<Engine::CanvasGroup>();
    view->_listMoveY.push_back({RectOf(group), {0.0f, 315.0f}, 0.62f});
    AddText(Rect(group->transform(), "Caption", {0.5f, 1.0f}, {0.0f, -40.0f}, {800.0f, 80.0f}), "NEW ANIMAL",
            52, TITLE);
    // The second icon is the silhouette; the first fills over it as the progress grows.
    GameObject* back = Rect(group->transform(), "Icon1", {0.5f, 0.5f}, {0.0f, 20.0f}, {260.0f, 260.0f});
    view->_unlockImg[1] = AddImage(back, WHITE);
    view->_unlockImg[1]->raycastTarget = false;
    // Same position and size as the silhouette, so the growing fill lies exactly over it.
    GameObject* front = Rect(group->transform(), "Icon0", {0.5f, 0.5f}, {0.0f, 20.0f}, {260.0f, 260.0f});
    Engine::Image* fill = AddImage(front, WHITE);
    fill->raycastTarget = false;
    fill->type = Engine::Image::Type::Filled;
    fill->fillMethod = Engine::Image::FillMethod::Vertical;
    fill->fillOrigin = 0;
    // The view and the image share this one material, so the amount ShowProgress writes through
    // the view reaches the picture. It is created per popup, so no other image is affected.
    view->_fillMaterial = std::make_shared<Engine::Material>("UnlockFill");
    view->_fillMaterial->shader = "UIFill";
    fill->material = view->_fillMaterial;
    // One image serves two fields: UnlockRoutine sets its icon through _unlockImg and ShowProgress
    // sets its fill through _fillImage.
    view->_unlockImg[0] = fill;
    view->_fillImage = fill;
    view->_percentText = AddText(
        Rect(group->transform(), "Percent", {0.5f, 0.0f}, {0.0f, 120.0f}, {400.0f, 90.0f}), "0%", 64, TITLE);
    view->_unlockText = AddText(
        Rect(group->transform(), "Unlocked", {0.5f, 0.0f}, {0.0f, 40.0f}, {800.0f, 80.0f}), "", 56, GREEN);
    group->SetActive(false);
}

void BuildBonusGroup(EndView* view, Engine::Transform* panel, const std::vector<int>& segments) {
    GameObject* group = Rect(panel, "BonusGroup", {0.5f, 0.5f}, {0.0f, -330.0f}, {900.0f, 560.0f});
    view->_bonusGroup = group->AddComponent<Engine::CanvasGroup>();
    // No scale is given, so it stays 1: with an MREC the group only moves down by 40, and its
    // entrance still ends at full size.
    view->_listMoveY.push_back({RectOf(group), {0.0f, -40.0f}});

    GameObject* wheel = Rect(group->transform(), "Wheel", {0.5f, 0.5f}, {0.0f, -40.0f}, {10.0f, 10.0f});
    view->_wheel = wheel;
    auto* rotator = wheel->AddComponent<BonusRotator>();
    // The needle logic and the cells below use the same list, so the segment under the needle is
    // the one that gets paid.
    rotator->_segments = segments;
    const int count = static_cast<int>(segments.size());
    const glm::vec4 shades[4] = {Rgb(0x7bd389), Rgb(0x5fb8e8), Rgb(0xb48be8), Rgb(0xff8c69)};
    for (int k = 0; k < count; ++k) {
        // Segment centres on an arc from the left end to the right end of the sweep.
        const float degrees = rotator->_sweepAngle - (static_cast<float>(k) + 0.5f) * 2.0f *
                                                         rotator->_sweepAngle / static_cast<float>(count);
        // Seven segments over 120 degrees are about 17.14 degrees each. Segment 0 is centred at
        // 51.43, segment 3 at 0 and segment 6 at -51.43, matching the angles BonusRotator::Apply
        // gives the needle.
        const float radians = glm::radians(degrees);
        // Positive angles turn counterclockwise, towards the left, hence the minus before the
        // sine. Segment 0 at 51.43 degrees lands near (-235, 187).
        GameObject* cell =
            Rect(wheel->transform(), "Segment" + std::to_string(k), {0.5f, 0.5f},
                 {-std::sin(radians) * WHEEL_RADIUS, std::cos(radians) * WHEEL_RADIUS}, {104.0f, 104.0f});
        // Multipliers 2, 3, 4 and 5 take shades 0 to 3, and 6 starts again at 0. Adding 4 keeps
        // the index from going negative for small values: 1 gives 3.
        AddImage(cell, shades[(segments[k] - 2 + 4) % 4], "circle")->raycastTarget = false;
        AddText(Stretch(cell->transform(), "Value"), std::string("x").append(std::to_string(segments[k])), 40,
                WHITE);
    }
    GameObject* needle =
        Rect(wheel->transform(), "Needle", {0.5f, 0.5f}, {0.0f, 0.0f}, {18.0f, WHEEL_RADIUS - 60.0f});
    // With its pivot at the bottom the needle turns about the hub rather than its own middle. It
    // is 240 long, and the cells, of radius 52 around 300, begin at 248, so the tip stops just
    // short of them.
    RectOf(needle)->SetPivot({0.5f, 0.0f});
    AddImage(needle, TITLE, "rounded(9)")->raycastTarget = false;
    AddImage(Rect(wheel->transform(), "Hub", {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f}), TITLE, "circle")
        ->raycastTarget = false;
    rotator->_pointer = needle->transform();

    // CLAIM sits above the no-thanks button with a clear gap, never on it.
    Engine::Button* bonus = LabelButton(group->transform(), "BtnBonus", {0.5f, 0.0f}, {0.0f, 100.0f},
                                        {560.0f, 150.0f}, ORANGE, "");
    // A rewarded ad pays the bonus: the video mark says so before the word.
    Icons::Add(bonus->transform(), "video", {96.0f, 96.0f}, WHITE, {-200.0f, 0.0f});
    // BonusRotator::SetBonus writes the current multiplier here, replacing the initial text.
    rotator->_textValue =
        AddText(Rect(bonus->transform(), "Multiplier", {0.5f, 0.5f}, {170.0f, 0.0f}, {160.0f, 120.0f}), "x2",
                72, WHITE);
    AddText(Rect(bonus->transform(), "Claim", {0.5f, 0.5f}, {-20.0f, 0.0f}, {240.0f, 120.0f}), "CLAIM", 60,
            WHITE);
    view->_bonusRotator = rotator;
    view->_bonusButton = bonus;
    Ref<EndView> self(view);
    bonus->onClick.Add([self] {
        if (EndView* v = self.Get()) v->OnClickBonus();
    });
}

}  // namespace

namespace PopupTemplates {

void BuildEndView(GameObject& root) {
    const EndViewContent content = LoadContent();
    auto* view = root.AddComponent<EndView>();
    view->_rewardTiers = content.RewardTiers;
    view->_unlockInfo = content.UnlockRanges;
    GameObject* panel = MakeFrame(root, view, {1000.0f, 1560.0f});
    Engine::Transform* p = panel->transform();
    // The panel grows upwards: its centre moves up by half the growth, so the
    // bottom (and "no thanks" on it) stays where it is.
    view->_listMoveY.push_back(
        {RectOf(panel), {0.0f, MREC_PANEL_GROWTH / 2.0f}, 1.0f, {0.0f, MREC_PANEL_GROWTH}});
    // These are children of the panel and follow its centre, so they need the extra height but no
    // offset. A part that is not found is skipped.
    for (const char* frame : {"Edge", "Background"})
        if (Engine::Transform* part = p->Find(frame))
            view->_listMoveY.push_back(
                {RectOf(part->gameObject()), {0.0f, 0.0f}, 1.0f, {0.0f, MREC_PANEL_GROWTH}});

    GameObject* glow =
        Picture(p, "ContentMask", {952.0f, 1512.0f}, WHITE, "gradient(#fff3c4, #fff6e5)")->gameObject();
    // The glow gets a group of its own so that EndView can fade it in alone.
    view->_contentMask = glow->AddComponent<Engine::CanvasGroup>();
    // The glow covers nearly the whole panel, so it must let presses through to the buttons.
    view->_contentMask->blocksRaycasts = false;
    // The glow is 48 smaller than the panel each way, a margin of 24 per side; growing by the same
    // amount keeps it.
    view->_listMoveY.push_back({RectOf(glow), {0.0f, 0.0f}, 1.0f, {0.0f, MREC_PANEL_GROWTH}});

    GameObject* effect = Rect(p, "Confetti", {0.5f, 1.0f}, {0.0f, -120.0f}, {940.0f, 200.0f});
    AddImage(effect, WHITE, "vstripes(#ff5e5b, #ffd23f, #4cc35a, #5fb8e8, #b48be8, r=24)")->raycastTarget =
        false;
    view->_effect = effect;

    GameObject* title = Rect(p, "Title", {0.5f, 1.0f}, {0.0f, -110.0f}, {900.0f, 130.0f});
    AddText(title, "LEVEL COMPLETE!", 80, TITLE)->fontStyle = Engine::Text::FontStyle::Bold;
    view->_title = title;

    GameObject* reward = Rect(p, "Reward", {0.5f, 0.5f}, {0.0f, 500.0f}, {600.0f, 150.0f});
    // The reward ends at 500 + 230 = 730 above the panel's centre. The grown panel is 1680 high,
    // so its top is at 840, and the title hangs 110 below that, also at 730.
    view->_listMoveY.push_back({RectOf(reward), {0.0f, 230.0f}});  // to the title's place
    Icons::Add(Rect(reward->transform(), "Coin", {0.0f, 0.5f}, {90.0f, 0.0f}, {120.0f, 120.0f})->transform(),
               "coin", {120.0f, 120.0f});
    view->_textReward = AddText(
        Rect(reward->transform(), "Amount", {0.5f, 0.5f}, {60.0f, 0.0f}, {420.0f, 140.0f}), "+0", 96, TITLE);

    BuildRankGroup(view, p);
    BuildUnlockGroup(view, p);
    BuildBonusGroup(view, p, content.WheelSegments);

    // Anchored to the bottom edge, which stays in place when the panel grows, so it needs no entry
    // in _listMoveY.
    GameObject* noThanks = Rect(p, "NoThanks", {0.5f, 0.0f}, {0.0f, 110.0f}, {440.0f, 110.0f});
    // The group sits on the wrapper around the button, so EndView can fade and lock the whole of
    // it until the wait is over.
    view->_btnNoThanks = noThanks->AddComponent<Engine::CanvasGroup>();
    Engine::Button* button = LabelButton(noThanks->transform(), "BtnNoThanks", {0.5f, 0.5f}, {0.0f, 0.0f},
                                         {440.0f, 110.0f}, Rgb(0x000000, 0.0f), "No thanks", 52);
    if (auto* label = button->gameObject()->GetComponentInChildren<Engine::Text>()) label->color = BODY;
    view->_noThanksButton = button;
    Ref<EndView> self(view);
    button->onClick.Add([self] {
        if (EndView* v = self.Get()) v->OnClickContinue();
    });
}

}  // namespace PopupTemplates
