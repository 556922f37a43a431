/*
 * Finds the shell by its interface, through the per-world lookup of InstanceOf.
 */
#include "game/foundation/IGameShell.h"

#include "game/foundation/Singleton.h"

IGameShell* IGameShell::Instance() { return InstanceOf<IGameShell>(); }
