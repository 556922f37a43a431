#pragma once

#include "engine/core/Event.h"

namespace Engine {

// The events a widget invokes (a button's onClick, a slider's onValueChanged).
template <class... Args>
using UIEvent = Event<Args...>;

}  // namespace Engine
