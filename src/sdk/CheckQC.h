#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"
#include "sdk/QM_Event.h"

namespace QuillmoorSDK {

// Seeds the ad-display switch "hien_qc" once per install from its authored
// value (later fetches overwrite it) and answers whether ads may show.
class CheckQC : public Engine::Component {
public:
    static CheckQC* Instance() { return _instance->Get(); }

    // Authored: the switch's first value on a fresh install.
    bool _isEnableQC = true;

    // On the Android build the remote switch "hien_qc"; elsewhere always true.
    bool CheckCondition() const;
    static bool CheckUniqueKey(const std::string& key);
    static void SetUniqueKey(const std::string& key);
    static bool IntToBool(int value) { return value == 1; }
    static int BoolToInt(bool value) { return value ? 1 : 0; }
    void CheckQCState() {}
    bool IsAndroidPlatform() const { return _isAndroidPlatform; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnRemoteConfigFetched(bool result);

    static inline Engine::PerWorld<Engine::Ref<CheckQC>, CheckQC> _instance;
    bool _isAndroidPlatform = false;
    QM_Event<bool>::Id _fetchHandler = 0;
};

}  // namespace QuillmoorSDK
