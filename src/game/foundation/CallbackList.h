#pragma once

#include "engine/core/Event.h"

// The game's no-argument callback lists (the event hub's, the sound
// manager's broadcasts), added and removed by their owner.
using CallbackList = Engine::Event<>;
