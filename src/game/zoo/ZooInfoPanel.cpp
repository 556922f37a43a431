/*
 * Fills the enclosure panel from a ZooItemInfo and scales it in and out. ShowItemInfo remembers
 * the item and draws all of it; UpdateAnimalPreview and UpdateProgress can redraw their parts
 * later, the first from the remembered item, the second from the one passed in. Showing and hiding
 * tween the same transform, so both kill the running tweens first.
 */
#include "game/zoo/ZooInfoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/Configs.h"
#include "game/foundation/Utils.h"
#include "game/race/SkinGroupSO.h"
#include "game/zoo/ZooItemInfo.h"
#include "game/zoo/ZooManager.h"
#include "sdk/QM_Data.h"

using Engine::Ease;
using Engine::Tween;

namespace {
bool ShowMrec() { return QuillmoorSDK::QM_Data::GetBoolData("show_mrec"); }
}  // namespace

// The cast drops the fraction, so a stat of 3.7 would show 7. A negative level also takes the
// fixed 20.
int ZooInfoPanel::ShownBonus(int storedLevel) {
    if (storedLevel >= 0 && storedLevel < static_cast<int>(Configs::UPGRADE_STATS.size()))
        return static_cast<int>(2.0f * Configs::UPGRADE_STATS[static_cast<size_t>(storedLevel)]);
    return 20;
}

void ZooInfoPanel::ShowItemInfo(ZooItemInfo* item) {
    // A hide still running would otherwise go on shrinking the panel and deactivate it at its end.
    // Nothing here activates the object, so after a finished hide that is up to the caller.
    Tween::Kill(gameObject());
    transform()->SetLocalScale(glm::vec3(0.0f));
    const bool mrec = ShowMrec();
    if (mrec)
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform()))
            rect->SetAnchoredPosition({-160.0f, 70.0f});
    _currentItem = item;
    Tween::DOScale(transform(), mrec ? MREC_SCALE : _targetScale, 0.2f).SetEase(Ease::OutBack);
    UpdateAnimalPreview();
    if (Engine::Text* name = _txtName.Get()) name->text = item ? item->Name : std::string();
    UpdateProgress(item);
}

void ZooInfoPanel::UpdateAnimalPreview() {
    ZooItemInfo* item = _currentItem.Get();
    Engine::Image* image = _imgPreview.Get();
    ZooManager* zoo = ZooManager::Instance();
    if (!item || !image || !zoo || !zoo->SkinGroup()) return;
    if (SkinDataPtr skin = zoo->SkinGroup()->GetSkins(item->AnimalType)) {
        image->sprite = skin->GetPreview();
        image->SetNativeSize();
    }
}

void ZooInfoPanel::UpdateProgress(ZooItemInfo* item) {
    if (!item) return;
    if (Engine::Text* level = _txtLevel.Get()) level->text = item->GetLevel();
    if (Engine::Image* progress = _progress.Get()) progress->SetFillAmount(item->GetProgress());
    const int bonus = ShownBonus(item->CurrentLevel());
    if (Engine::Text* stats = _txtStats.Get()) stats->text = Utils::Format("+{0}% 速度", bonus);
    if (Engine::Text* next = _txtInfoNext.Get()) {
        // The next figure is the current one plus a fixed 10, not a table lookup: a bonus of 10
        // announces 20. At the maximum level the line is hidden.
        next->text = Utils::Format(ShowMrec() ? "{0}% speed" : "Next level: + {0}% speed", bonus + 10);
        next->gameObject()->SetActive(!item->IsMax());
    }
}

void ZooInfoPanel::HideItemInfo() {
    Tween::Kill(gameObject());
    Engine::GameObject* self = gameObject();
    Tween::DOScale(transform(), 0.0f, 0.1f).OnComplete([self] { self->SetActive(false); });
}
