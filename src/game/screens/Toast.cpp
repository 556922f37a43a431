/*
 * Plays one message as tweens started together: a fade, a scale pulse and a rise, with a further
 * sequence that destroys the object afterwards. ShowToast rises from the current position, so the
 * caller places the object first.
 */
#include "game/screens/Toast.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using Engine::Ease;
using Engine::Tween;

void Toast::ShowToast(const std::string& mess, float height, float time) {
    if (auto* text = _text.Get()) text->text = mess;
    transform()->SetLocalScale(glm::vec3(1.0f));
    _duration = time;

    // With `time` = 3 the fade waits 2 s and ends at 2.5 s, while the pulse ends at 2.25 s and the
    // rise at 3 s.
    if (auto* group = _canvasGroup.Get())
        Tween::DOFade(group, 0.0f, 0.5f).SetDelay(time - 1.0f).SetUpdate(true);

    _sequence = Tween::Sequence();
    _sequence.Append(Tween::DOScale(transform(), 1.3f, 0.25f).SetEase(Ease::OutSine));
    _sequence.Append(Tween::DOScale(transform(), 1.0f, time - 1.0f).SetEase(Ease::InOutSine));
    _sequence.SetUpdate(true).SetLink(gameObject());

    Tween::DOLocalMoveY(transform(), transform()->localPosition().y + height, _duration)
        .SetEase(Ease::OutSine)
        .SetUpdate(true);

    // Comes after the text is set, so the layout is rebuilt around the new message.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform()))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);

    // The object goes a moment after its last animation ends.
    Engine::GameObject* self = gameObject();
    Tween::Sequence()
        .AppendInterval(_duration + 0.1f)
        .AppendCallback([self] { Engine::Destroy(self); })
        .SetUpdate(true)
        .SetLink(self);
}

void Toast::OnDisable() {
    _sequence.Kill();
    Tween::Kill(gameObject());
}
