/*
 * Gathers key and event names as compile-time text, so code that shares a name can't drift apart
 * in spelling.
 */
#pragma once

namespace QuillmoorSDK {

// The service layer's fixed keys and event names.
struct QM_Config {
    static constexpr const char* FIREBASE_ADS_INTER_TIME = "ads_interval";
    static constexpr const char* FIREBASE_RESUME_ADS = "resume_ads";
    static constexpr const char* FIREBASE_RATING_POPUP = "rating_popup";
    static constexpr const char* FIREBASE_RATING_LOCATION = "rating_location";
    static constexpr const char* AF_INTER_ELIGIBLE = "af_inters_ad_eligible";
    static constexpr const char* AF_INTER_API_CALLED = "af_inters_api_called";
    static constexpr const char* AF_INTER_DISPLAYED = "af_inters_displayed";
    static constexpr const char* AF_REWARD_ELIGIBLE = "af_rewarded_ad_eligible";
    static constexpr const char* AF_REWARD_API_CALLED = "af_rewarded_api_called";
    static constexpr const char* AF_REWARD_DISPLAYED = "af_rewarded_ad_displayed";
    // QM_Data uses this key and the one below in the preference store. Changing either text would
    // orphan the values on installed devices, and reads would fall back to 0 and to on.
    static constexpr const char* AF_INTER_DISPLAYED_TIMES = "af_inters_displayed_times";
    static constexpr const char* MEDIATION_ENABLE_AD = "mediation_enable_ad";
};

}  // namespace QuillmoorSDK
