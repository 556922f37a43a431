#pragma once

#include <map>
#include <string>

#include "sdk/QM_Singleton.h"

namespace QuillmoorSDK {

// The facade through which the game raises its analytics, once-per-install,
// attribution and design events.
class SDKManager : public QM_Singleton<SDKManager> {
public:
    // An analytics event without parameters; queued while analytics is not ready.
    static void AddTrackingEvent(const std::string& name);
    // The event once per install: its name is its own once-only key, stored at the call.
    static void AddUniqueEvent(const std::string& name);
    static void PushAFEvent(const std::string& name);
    static void PushAFEvent(const std::string& name, const std::map<std::string, std::string>& values);
    static void AddGADesignEvent(const std::string& name);
    // On reconnection: lets the analytics manager retry what failed.
    static void CheckFirebaseStatus();

    // Once-only keys (absent or 1).
    static bool CheckUniqueKey(const std::string& key);
    static void SetUniqueKey(const std::string& key);

    void Awake() override;
    void Start() override;
};

}  // namespace QuillmoorSDK
