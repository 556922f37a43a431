/*
 * Ends short-lived zoo objects: tweens move a thrown banana and a rising sign and destroy them on
 * completion, while the gift box switches itself off on contact.
 */
#include "game/zoo/Banana.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screens/UIManager.h"

using Engine::Ease;
using Engine::Tween;

void Banana::MovePosition(glm::vec3 end) {
    Tween::DOJump(transform(), end, JUMP_HEIGHT, 1, JUMP_TIME).SetEase(Ease::OutSine);
    Engine::GameObject* self = gameObject();
    // The shrink starts at 0.3 s and lasts 0.2 s, so it ends with the jump at 0.5 s and the
    // destroy does not cut the flight short.
    Tween::DOScale(transform(), 0.0f, SHRINK_TIME).SetDelay(SHRINK_DELAY).OnComplete([self] {
        Engine::Destroy(self);
    });
}

void Banana::OnDestroy() { Tween::Kill(gameObject()); }

void ToastBanana::Start() {
    // The fade ends at 0.9 s, before the rise destroys the sign at 1 s.
    if (auto* group = GetComponent<Engine::CanvasGroup>()) Tween::DOFade(group, 0.0f, 0.4f).SetDelay(0.5f);
    Engine::GameObject* self = gameObject();
    Tween::DOLocalMoveY(transform(), RISE_TO, 1.0f).OnComplete([self] { Engine::Destroy(self); });
}

void ToastBanana::OnDisable() { Tween::Kill(gameObject()); }

void GiftBox::OnTriggerEnter(Engine::Collider*) {
    if (!gameObject()->activeInHierarchy()) return;
    Engine::Log::Dev("OnPlayerContact");
    if (UIManager* ui = UIManager::Instance()) ui->ShowRewardView();
    gameObject()->SetActive(false);
}
