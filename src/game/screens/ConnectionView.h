#pragma once

#include "game/screens/Popup.h"

// The connection-lost notice. The retry button closes it; the shell's
// connection check reopens it while the device is still offline.
class ConnectionView : public Popup {
public:
    void OnClickRetry();
};
