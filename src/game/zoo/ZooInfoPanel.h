#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
class ZooItemInfo;

// The enclosure's panel: the animal's picture at its level, its name, its
// level, the speed bonus now and at the next level, and the progress of the
// coins fed towards that level. It pops in and out by scale.
class ZooInfoPanel : public Engine::Component {
public:
    static constexpr float MREC_SCALE = 0.6f;  // the small panel beside an MREC

    void ShowItemInfo(ZooItemInfo* item);
    void UpdateAnimalPreview();
    void UpdateProgress(ZooItemInfo* item);
    void HideItemInfo();

    // The panel's bonus figures as it shows them: twice the race's bonus of
    // the level (levels 0, 1, 2 show 0, 10, 20), and 20 past the table.
    static int ShownBonus(int storedLevel);

    ZooItemInfo* CurrentItem() const { return _currentItem.Get(); }

    // Authored values.
    Engine::Ref<Engine::Image> _imgPreview;
    Engine::Ref<Engine::Text> _txtName;
    Engine::Ref<Engine::Text> _txtStats;
    Engine::Ref<Engine::Text> _txtInfoNext;
    Engine::Ref<Engine::Text> _txtLevel;
    Engine::Ref<Engine::Image> _progress;
    float _targetScale = 0.85f;
    bool _isMrecLayout = false;  // the variant laid out beside an MREC

private:
    Engine::Ref<ZooItemInfo> _currentItem;
};
