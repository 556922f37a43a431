#include "game/foundation/IGameShell.h"

#include "engine/core/InterfaceRef.h"
#include "engine/core/World.h"

IGameShell* IGameShell::Instance() {
    static Engine::InterfaceRef<IGameShell> shell;
    if (!shell) shell = Engine::FindObjectOfType<IGameShell>();
    return shell.Get();
}
