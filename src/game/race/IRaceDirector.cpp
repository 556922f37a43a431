/*
 * Looks up the current director by its interface type through InstanceOf.
 */
#include "game/race/IRaceDirector.h"

#include "game/foundation/Singleton.h"

IRaceDirector* IRaceDirector::Instance() { return InstanceOf<IRaceDirector>(); }
