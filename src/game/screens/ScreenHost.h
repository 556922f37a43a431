#pragma once

class UIManager;

// The screen host as every scene has it: a canvas over the scene's own
// controls with the coin counter, the version label, the popups and, above
// them, the toasts. The race and the zoo build the same one.
UIManager* BuildScreenHost();
