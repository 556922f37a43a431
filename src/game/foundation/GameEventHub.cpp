/*
 * Maps each event type to its listener list and invokes that list when the event is raised.
 * Because EmitEvent goes through ListFor, code that subscribes through ListFor reaches the very
 * list that is invoked.
 */
#include "game/foundation/GameEventHub.h"

#include "game/foundation/Singleton.h"

CallbackList* GameEventHub::ListFor(Configs::EVEN_TYPE eventType) {
    using Configs::EVEN_TYPE;
    switch (eventType) {
        case EVEN_TYPE::WIN:
            return &OnPlayerWin;
        case EVEN_TYPE::RESET:
            return &OnReset;
        case EVEN_TYPE::COIN_CHANGED:
            return &OnCoinChanged;
        case EVEN_TYPE::AUDIO_CHANGED:
            return &OnAudioChange;
        case EVEN_TYPE::PET_TIME_CHANGED:
            return &OnPetTimeChange;
        case EVEN_TYPE::PET_CHANGED:
            return &OnPetChange;
    }
    // Reached only by a number outside the enumeration; EmitEvent then does nothing.
    return nullptr;
}

void GameEventHub::EmitEvent(Configs::EVEN_TYPE eventType) {
    if (CallbackList* list = ListFor(eventType)) list->Invoke();
}

GameEventHub* GameEventHub::Instance() { return InstanceOf<GameEventHub>(); }
