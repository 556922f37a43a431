#pragma once

#include <string>

namespace QuillmoorSDK {

// Typed reads of the remote values as the preference store holds them, with
// the key list's defaults before the first fetch.
class QM_Data {
public:
    // A key missing from the key list (or no key list) logs a warning and
    // reads 0, false or an empty string.
    static int GetIntData(const std::string& key);
    static bool GetBoolData(const std::string& key);
    static std::string GetStringData(const std::string& key);

    // How many interstitials have been displayed ("af_inters_displayed_times").
    static int AFInterDisplayedTime();
    static void SetAFInterDisplayedTime(int value);
    // "mediation_enable_ad", default on.
    static bool MediationEnableAd();
    static void SetMediationEnableAd(bool value);
};

}  // namespace QuillmoorSDK
