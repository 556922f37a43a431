/*
 * Builds the pet list popup in code: a frame with title, hint and close button around a masked
 * scroll view, plus the template for its rows. BuildPetView fills the popup's root and hands the
 * view its data, scroll view and a prefab wrapping BuildRow, which fills the root of a row. Both
 * store what they make in fields of the component they add, and their click handlers reach that
 * component through a Ref that is tested before use.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/control/PetDataSO.h"
#include "game/foundation/Icons.h"
#include "game/pets/ItemPetView.h"
#include "game/pets/PetScreens.h"
#include "game/pets/PetView.h"
#include "game/screens/PopupStyle.h"
#include "game/screens/PopupTemplates.h"

using Engine::GameObject;
using Engine::Ref;
using namespace Engine::UiFactory;
using namespace PopupStyle;

namespace {

// Both the row template and the height of the scrolled content are worked out from these two
// values, so a change here keeps the scroll range in step with the rows.
constexpr glm::vec2 ROW_SIZE{860.0f, 200.0f};
constexpr float ROW_SPACING = 20.0f;

// One row: picture, name and unlock level on the left, the state on the right.
void BuildRow(GameObject& root) {
    auto* rect = static_cast<Engine::RectTransform*>(root.transform());
    rect->SetSizeDelta(ROW_SIZE);
    auto* item = root.AddComponent<ItemPetView>();
    // One handler serves the row itself and both of its buttons, so OnClickItem has to tell from
    // the row's state what a tap means. A row that no longer exists is skipped.
    Ref<ItemPetView> self(item);
    auto click = [self] {
        if (ItemPetView* row = self.Get()) row->OnClickItem();
    };
    // The whole row answers a tap, so a locked pet says when it unlocks.
    Engine::Button* rowButton = AddButton(&root, Rgb(0xf2e3c8), "", 40);
    SetRounded(root.GetComponent<Engine::Image>(), 32.0f);
    rowButton->gameObject()->SetName("BtnItem");
    rowButton->onClick.Add(click);

    GameObject* preview = Rect(root.transform(), "Preview", {0.0f, 0.5f}, {110.0f, 0.0f}, {160.0f, 160.0f});
    item->_imgPreview = AddImage(preview, WHITE);
    item->_imgPreview->preserveAspect = true;
    // Pictures inside the row take no raycasts, so a tap on them still reaches the row's button.
    item->_imgPreview->raycastTarget = false;
    GameObject* selected =
        Rect(preview->transform(), "Selected", {1.0f, 1.0f}, {-10.0f, -10.0f}, {56.0f, 56.0f});
    AddImage(selected, GREEN, "circle")->raycastTarget = false;
    item->_icSelected = selected;

    item->_txtName = AddText(Rect(root.transform(), "Name", {0.0f, 0.5f}, {390.0f, 35.0f}, {380.0f, 70.0f}),
                             "", 48, TITLE, Engine::TextAnchor::MiddleLeft);
    item->_textUnlock =
        AddText(Rect(root.transform(), "Unlock", {0.0f, 0.5f}, {390.0f, -40.0f}, {380.0f, 60.0f}), "", 36,
                BODY, Engine::TextAnchor::MiddleLeft);

    // The lock, the two buttons and the time text share one anchor and offset at the right edge.
    // They lie on top of each other, so they have to be shown one at a time through the fields
    // stored here.
    GameObject* lock = Rect(root.transform(), "Lock", {1.0f, 0.5f}, {-130.0f, 0.0f}, {110.0f, 110.0f});
    AddImage(lock, GREY, "rounded(24)")->raycastTarget = false;
    Icons::Add(lock->transform(), "lock", {72.0f, 72.0f});
    item->_icLock = lock;

    Engine::Button* free = LabelButton(root.transform(), "BtnUseFree", {1.0f, 0.5f}, {-130.0f, 0.0f},
                                       {210.0f, 110.0f}, GREEN, "FREE", 44);
    free->onClick.Add(click);
    item->_btnUseFree = free->gameObject();
    Engine::Button* ad = IconLabelButton(root.transform(), "BtnUseAd", {1.0f, 0.5f}, {-130.0f, 0.0f},
                                         {210.0f, 110.0f}, ORANGE, "video", "USE", 44);
    ad->onClick.Add(click);
    item->_btnUseAd = ad->gameObject();
    item->_textTime = AddText(Rect(root.transform(), "Time", {1.0f, 0.5f}, {-130.0f, 0.0f}, {210.0f, 90.0f}),
                              "00:00", 52, GREEN);
}

}  // namespace

namespace PetScreens {

void BuildPetView(GameObject& root) {
    auto* view = root.AddComponent<PetView>();
    GameObject* panel = PopupTemplates::MakeFrame(root, view, {940.0f, 1500.0f});
    Engine::Transform* p = panel->transform();
    Title(p, "SPIRIT ANIMALS");
    AddText(Rect(p, "Hint", {0.5f, 1.0f}, {0.0f, -180.0f}, {860.0f, 70.0f}),
            "+5% speed while a spirit animal runs with you", 36, BODY);

    GameObject* viewport = Rect(p, "Viewport", {0.5f, 0.5f}, {0.0f, -90.0f}, {880.0f, 1180.0f});
    viewport->AddComponent<Engine::RectMask2D>();
    AddImage(viewport, Rgb(0x000000, 0.0f));  // catches the drags between rows
    auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->viewport = static_cast<Engine::RectTransform*>(viewport->transform());

    view->_data = PetDataSO::Load();
    // Without data the count is 0 and the popup still builds, with an empty list one gap high.
    const int rows = view->_data ? static_cast<int>(view->_data->Data().size()) : 0;
    // Each row takes its height plus a gap, and one more gap closes the list: five rows need 5 *
    // 220 + 20 = 1120 and fit the 1180 viewport, six need 1340 and scroll.
    GameObject* content =
        Rect(viewport->transform(), "Content", {0.5f, 1.0f}, {0.0f, 0.0f},
             {ROW_SIZE.x, static_cast<float>(rows) * (ROW_SIZE.y + ROW_SPACING) + ROW_SPACING});
    auto* contentRect = static_cast<Engine::RectTransform*>(content->transform());
    // With anchor and pivot both on the top edge, position zero puts the content's top on the
    // viewport's top, so the list starts at its first row.
    contentRect->SetPivot({0.5f, 1.0f});
    contentRect->SetAnchoredPosition({0.0f, 0.0f});
    auto* layout = content->AddComponent<Engine::VerticalLayoutGroup>();
    layout->spacing = ROW_SPACING;
    layout->padding.top = ROW_SPACING;
    layout->childAlignment = Engine::TextAnchor::UpperCenter;
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    scroll->content = contentRect;
    view->_scrollRect = scroll;
    // The content height above counts on one row per data entry; adding other rows to the list
    // would need a taller content.
    view->_tempItemPetView = Engine::Prefab{"ItemPetView", BuildRow, true};

    Ref<PetView> self(view);
    CloseButton(p)->onClick.Add([self] {
        if (PetView* v = self.Get()) v->OnClickHide(false);
    });
}

}  // namespace PetScreens
