/*
 * Builds the remote key list from parsed content and looks keys up in it. Load registers
 * FromContent as the loader for this type and then asks the resource system for the asset;
 * FromContent passes each element of "_data" through ReadEntry and gathers the accepted ones in
 * file order. QM_Data relies on the number checks made here when it parses defaults and clamps
 * values.
 */
#include "sdk/QM_RemoteConfig.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/Resources.h"

namespace QuillmoorSDK {

namespace {
// The whole text must be one int32: "-5" passes, "12x" stops before the end, "+5" is not accepted
// by from_chars and "3000000000" is out of range.
bool IsDecimalInt(const std::string& s, int32_t& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

RemoteConfigData ReadEntry(const Engine::ContentNode& node) {
    RemoteConfigData data;
    data.VariableName = node.Get<std::string>("VariableName");
    if (data.VariableName.empty()) node["VariableName"].Fail("a remote key needs a name");
    data.Type = node.GetEnum<RemoteConfigData::DATA_TYPE>(
        "Type", [](std::string_view name) -> std::optional<RemoteConfigData::DATA_TYPE> {
            if (name == "NUMBER") return RemoteConfigData::DATA_TYPE::NUMBER;
            if (name == "BOOLEAN") return RemoteConfigData::DATA_TYPE::BOOLEAN;
            if (name == "STRING") return RemoteConfigData::DATA_TYPE::STRING;
            return std::nullopt;
        });
    data.DefaultValue = node.Get<std::string>("DefaultValue");
    if (data.Type != RemoteConfigData::DATA_TYPE::NUMBER) return data;
    int32_t fallback = 0;
    if (!IsDecimalInt(data.DefaultValue, fallback))
        node["DefaultValue"].Fail("the default of the NUMBER key " + data.VariableName +
                                  " must be a decimal integer");
    // A bound left out keeps the int32 limit. The clamp in GetIntData needs Min <= Max, and a
    // default of 5 with a Min of 10 is refused as well.
    data.Min = node.Optional<int32_t>("Min", data.Min);
    data.Max = node.Optional<int32_t>("Max", data.Max);
    if (data.Min > data.Max) node["Max"].Fail("the range of " + data.VariableName + " is empty");
    if (fallback < data.Min || fallback > data.Max)
        node["DefaultValue"].Fail("the default of " + data.VariableName + " lies outside its range " +
                                  std::to_string(data.Min) + " to " + std::to_string(data.Max));
    return data;
}
}  // namespace

std::shared_ptr<QM_RemoteConfig> QM_RemoteConfig::FromContent(const Engine::ContentNode& root) {
    std::vector<RemoteConfigData> data;
    for (const Engine::ContentNode& entry : root["_data"].Elements()) {
        // The try sits inside the loop so that a bad entry costs only itself; an error from
        // reading "_data" goes to the caller.
        try {
            data.push_back(ReadEntry(entry));
        } catch (const Engine::ContentError& e) {
            Engine::Log::Error(std::string(e.what()) + "; the key is left out of the remote key list");
        }
    }
    return std::make_shared<QM_RemoteConfig>(std::move(data));
}

std::shared_ptr<QM_RemoteConfig> QM_RemoteConfig::Load(const std::string& resourcePath) {
    // Registered on every load: the registry may have been reset since.
    Engine::Resources::RegisterLoader<QM_RemoteConfig>(&QM_RemoteConfig::FromContent);
    return Engine::Resources::Load<QM_RemoteConfig>(resourcePath);
}

// The first of several equal names wins, as FromContent does not refuse duplicates. The pointer
// leads into this object's list and must not outlive it.
const RemoteConfigData* QM_RemoteConfig::Find(const std::string& key) const {
    for (auto& d : _data)
        if (d.VariableName == key) return &d;
    return nullptr;
}

}  // namespace QuillmoorSDK
