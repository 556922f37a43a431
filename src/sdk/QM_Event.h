#pragma once

#include "engine/core/Event.h"

namespace QuillmoorSDK {

// The service layer's callback lists (ad and remote-value notifications).
template <class... Args>
using QM_Event = Engine::Event<Args...>;

}  // namespace QuillmoorSDK
