#pragma once

#include "game/foundation/CallbackList.h"
#include "game/foundation/Configs.h"
#include "game/foundation/Singleton.h"

// The persistent shell of the game. This part carries the game event hub:
// no-argument callback lists through which data changes and race transitions
// reach the components that react to them.
class GameManager : public Singleton<GameManager> {
public:
    CallbackList OnPlayerWin;
    CallbackList OnReset;
    CallbackList OnCoinChanged;
    CallbackList OnAudioChange;
    CallbackList OnPetTimeChange;
    CallbackList OnPetChange;

    // Level of the race that is loaded, or about to be.
    int Level = Configs::START_LEVEL;

    // Invokes the list of the event type, synchronously, in subscription order.
    void EmitEvent(Configs::EVEN_TYPE eventType);
    CallbackList* ListFor(Configs::EVEN_TYPE eventType);

    void Awake() override;
};
