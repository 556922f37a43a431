#pragma once

#include "game/foundation/Configs.h"

// What the scenes below the shell ask of it: moving to another scene, the
// level of the race being loaded, the launch-ad wait that holds the first
// race back, and the connection watch. The shell's GameManager implements it.
class IGameShell {
public:
    virtual ~IGameShell() = default;

    virtual void LoadScene(Configs::SCENE_INDEX scene, bool hasSplash) = 0;
    // True while the first race waits for the launch ad; no level loads meanwhile.
    virtual bool IsHoldingFirstRace() const = 0;
    virtual int RaceLevel() const = 0;
    virtual void SetRaceLevel(int level) = 0;
    // Seconds before the collapsible banner comes back.
    virtual int Collap_Time_Count() const = 0;
    virtual bool IsConnected() const = 0;
    // An immediate check with recovery, from the connection popup's retry.
    virtual void CheckConnect() = 0;

    // The shell of the current world, or null; found once, then remembered
    // until it is destroyed.
    static IGameShell* Instance();
};
