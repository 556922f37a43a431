/*
 * Runs an endless coroutine that rewrites a label with zero to three dots, started on enable and
 * stopped on disable, so each showing begins again without dots.
 */
#include "game/screens/LoadingText.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void LoadingText::Awake() { _text = GetComponent<Engine::Text>(); }

void LoadingText::OnEnable() { StartCoroutine(Cycle()); }

void LoadingText::OnDisable() { StopAllCoroutines(); }

Engine::Routine LoadingText::Cycle() {
    for (int dots = 0;; dots = (dots + 1) % 4) {
        if (auto* text = _text.Get())
            text->text = std::string("Loading").append(static_cast<size_t>(dots), '.');
        co_await Engine::WaitForSeconds(INTERVAL);
    }
}
