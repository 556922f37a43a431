#pragma once

#include "engine/core/Component.h"

namespace Engine {

// Clips the UI below it to this object's rectangle: the renderer cuts what
// it draws and the pointer only hits what is inside (scroll views).
class RectMask2D : public Component {};

}  // namespace Engine
