#pragma once

#include <memory>

#include "engine/prefs/BrowserPreferenceStore.h"

namespace Engine {

// The page's window.localStorage (kept per site, through reloads and closed
// tabs). nullptr when the browser offers none (storage turned off).
std::shared_ptr<IPageStorage> OpenLocalStorage();

}  // namespace Engine
