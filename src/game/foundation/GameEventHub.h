#pragma once

#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"
#include "engine/core/Ref.h"
#include "game/foundation/CallbackList.h"
#include "game/foundation/Configs.h"

// The game event hub: one list of listeners per event type, invoked
// synchronously in subscription order. The shell's GameManager is the hub of
// a running game (it derives from this class), so everything below the shell
// raises and hears events without knowing the shell.
class GameEventHub : public Engine::Component {
public:
    CallbackList OnPlayerWin;
    CallbackList OnReset;
    CallbackList OnCoinChanged;
    CallbackList OnAudioChange;
    CallbackList OnPetTimeChange;
    CallbackList OnPetChange;

    void EmitEvent(Configs::EVEN_TYPE eventType);
    CallbackList* ListFor(Configs::EVEN_TYPE eventType);

    // The hub of the current world, or null; found once, then remembered
    // until it is destroyed.
    static GameEventHub* Instance();
    // False once the world's hub is being torn down: listeners leaving then skip it.
    static inline Engine::PerWorld<bool, GameEventHub> IsValid;
};
