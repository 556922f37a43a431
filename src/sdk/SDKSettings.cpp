/*
 * Builds the SDK settings in layers and keeps one result per world. Load starts from the built-in
 * defaults, lays the content root's file over them and then the optional file in the data
 * directory; ApplyFile parses each file and Apply copies over the settings it names. A missing
 * file, a broken one or a value of the wrong type leaves the earlier layer standing. Current loads
 * on first use unless Set has already supplied the settings.
 */
#include "sdk/SDKSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/ContentNode.h"
#include "engine/resources/Resources.h"

namespace QuillmoorSDK {

namespace {

// The current world's settings, once set or read.
struct SettingsInForce {
    // Empty means not loaded yet, which differs from loaded with nothing but defaults: after a
    // failed read the defaults are kept here and the files are not tried again.
    std::optional<SDKSettings> settings;
};
std::optional<SDKSettings>& InForce() { return Engine::World::Current().Local<SettingsInForce>().settings; }

using json = nlohmann::ordered_json;

// Reads one settings file over `settings`; every problem is one warning.
class Reader {
public:
    Reader(std::string file, const json& root) : _file(std::move(file)), _root(root) {}

    // An absent key is normal and leaves the target alone without a warning, which is what lets a
    // file name only the settings it changes. A key that is present but null counts as a wrong
    // type and is reported.
    template <class T>
    void Read(const char* pointer, T& target) {
        const json::json_pointer ptr(pointer);
        if (!_root.contains(ptr)) return;
        const json& value = _root.at(ptr);
        if (!Matches<T>(value)) {
            Engine::Log::Warning(_file + ": setting " + pointer + " is " + value.type_name() + ", expected " +
                                 Expected<T>() + "; keeping the previous value");
            return;
        }
        target = value.get<T>();
    }

private:
    // A double takes whole numbers too, so 5 is accepted as 5.0. Every T other than bool, string
    // and double is treated as a list of strings, so a setting of another type, such as int, needs
    // its own branch here and in Expected.
    template <class T>
    static bool Matches(const json& v) {
        if constexpr (std::is_same_v<T, bool>)
            return v.is_boolean();
        else if constexpr (std::is_same_v<T, std::string>)
            return v.is_string();
        else if constexpr (std::is_same_v<T, double>)
            return v.is_number();
        else {
            // An empty list passes and replaces the previous one, so a later file can clear a
            // list.
            if (!v.is_array()) return false;
            for (auto& e : v)
                if (!e.is_string()) return false;
            return true;
        }
    }
    template <class T>
    static const char* Expected() {
        if constexpr (std::is_same_v<T, bool>)
            return "a boolean";
        else if constexpr (std::is_same_v<T, std::string>)
            return "a string";
        else if constexpr (std::is_same_v<T, double>)
            return "a number";
        else
            return "a list of strings";
    }
    std::string _file;
    // Refers to the caller's document, which must outlive the reader; ApplyFile holds it until
    // Apply returns.
    const json& _root;
};

// Each setting is read on its own, so one with a wrong type does not stop those after it. The
// paths are JSON Pointers from the root of the file.
void Apply(const std::string& file, const json& root, SDKSettings& s) {
    Reader r(file, root);
    r.Read("/platform", s.platform);
    r.Read("/attribution/hostPrefix", s.attributionHostPrefix);
    r.Read("/attribution/hostName", s.attributionHostName);
    r.Read("/gameAnalytics/gameKey", s.gameAnalyticsGameKey);
    r.Read("/gameAnalytics/secretKey", s.gameAnalyticsSecretKey);
    r.Read("/analytics/sessionTimeoutMinutes", s.analyticsSessionTimeoutMinutes);
    r.Read("/analytics/dependenciesAvailable", s.analyticsDependenciesAvailable);
    r.Read("/mediation/sdkKey", s.mediationSdkKey);
    r.Read("/mediation/debug", s.mediationDebug);
    // The pairs hold pointers because the loop works on copies; the writes must reach the fields
    // of `s`. For "banner" the paths are "/mediation/banner/android" and "/mediation/banner/ios".
    for (auto [name, ids] : {std::pair{"interstitial", &s.interstitial}, std::pair{"rewarded", &s.rewarded},
                             std::pair{"banner", &s.banner}, std::pair{"mrec", &s.mrec}}) {
        r.Read(("/mediation/" + std::string(name) + "/android").c_str(), ids->android);
        r.Read(("/mediation/" + std::string(name) + "/ios").c_str(), ids->ios);
    }
    r.Read("/adNetwork/appOpen/android", s.appOpen.android);
    r.Read("/adNetwork/appOpen/ios", s.appOpen.ios);
    r.Read("/adNetwork/testAppOpenUnit", s.testAppOpenUnit);
    r.Read("/adNetwork/collapsibleBanner/android", s.collapsibleBanner.android);
    r.Read("/adNetwork/collapsibleBanner/ios", s.collapsibleBanner.ios);
    r.Read("/adNetwork/collapsibleBannerDebug", s.collapsibleBannerDebug);
    r.Read("/adNetwork/collapsibleBannerAtBottom", s.collapsibleBannerAtBottom);
    r.Read("/adNetwork/testBannerUnit", s.testBannerUnit);
    r.Read("/adNetwork/mrecUnit", s.mrecAdmobUnit);
    r.Read("/adNetwork/mrecDebug", s.mrecAdmobDebug);
    r.Read("/consent/debug", s.consentDebug);
    r.Read("/consent/testDeviceIds", s.consentTestDeviceIds);
    r.Read("/consent/region", s.consentRegion);
    r.Read("/remoteConfig/valuesFile", s.remoteValuesFile);
    r.Read("/remoteConfig/fetchDelaySeconds", s.remoteFetchDelaySeconds);
    r.Read("/testAdNetwork/loadDelaySeconds", s.adLoadDelaySeconds);
    r.Read("/testAdNetwork/fill", s.adFill);
    r.Read("/testAdNetwork/failLoads", s.adFailLoads);
    r.Read("/testAdNetwork/interstitialSeconds", s.interstitialSeconds);
    r.Read("/testAdNetwork/rewardedSeconds", s.rewardedSeconds);
    r.Read("/testAdNetwork/appOpenSeconds", s.appOpenSeconds);
    r.Read("/testAdNetwork/revenuePerImpression", s.revenuePerImpression);
    r.Read("/eventLog/file", s.eventLogFile);
}

// `required` only decides whether a file that cannot be opened is worth a warning; a file that
// opens but does not parse is reported either way.
void ApplyFile(const std::filesystem::path& path, bool required, SDKSettings& s) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (required)
            Engine::Log::Warning(path.string() + ": SDK settings file not found; using built-in defaults");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        auto document = Engine::ContentDocument::Parse(buffer.str(), path.string());
        // Checked before Apply, so a file with, say, a list at its root changes no setting.
        if (!document->json().is_object()) {
            Engine::Log::Warning(path.string() + ": SDK settings must be a JSON object; file ignored");
            return;
        }
        Apply(path.string(), document->json(), s);
    } catch (const Engine::ContentError& e) {
        Engine::Log::Warning(std::string("SDK settings ") + e.what() + "; file ignored");
    }
}

}  // namespace

// Later layers win setting by setting: if the content file gives interstitialSeconds 5 and
// rewardedSeconds 10 and the data directory's file gives only rewardedSeconds 2, the result is 5
// and 2.
SDKSettings SDKSettings::Load(const std::string& contentRoot, const std::string& dataDir) {
    SDKSettings settings;
    ApplyFile(std::filesystem::path(contentRoot) / "sdk" / "config.json", true, settings);
    return WithOverride(std::move(settings), dataDir);
}

SDKSettings SDKSettings::WithOverride(SDKSettings base, const std::string& dataDir) {
    // Without this check an empty directory would give the bare file name, looked up in the
    // working directory.
    if (!dataDir.empty()) ApplyFile(std::filesystem::path(dataDir) / "sdk_config.json", false, base);
    return base;
}

const SDKSettings& SDKSettings::Current() {
    std::optional<SDKSettings>& settings = InForce();
    // The empty data directory means the override file is not read on this path; a host that wants
    // it must pass the result of Load or WithOverride to Set. The content root must be in place
    // before the first call, since the result is kept.
    if (!settings) settings = Load(Engine::Resources::ContentRoot().string(), "");
    return *settings;
}
// Replaces the settings as a whole. Once some are in force the assignment happens in place, so
// references handed out earlier by Current show the new values.
void SDKSettings::Set(const SDKSettings& settings) { InForce() = settings; }

}  // namespace QuillmoorSDK
