#pragma once

// The game's managers derive from the engine's scene singleton; the service
// layer's persistent managers use the same base.
#include "engine/core/Singleton.h"

using Engine::Singleton;
