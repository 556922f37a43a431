#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/ContentNode.h"

namespace QuillmoorSDK {

// One remote key: its name (also the preference key its value is stored
// under), how it is stored and its default before any fetch.
struct RemoteConfigData {
    enum class DATA_TYPE : int { NUMBER = 0, BOOLEAN = 1, STRING = 2 };
    std::string VariableName;
    DATA_TYPE Type = DATA_TYPE::NUMBER;
    // Decimal integer text for NUMBER, "true"/"false" for BOOLEAN, the text for STRING.
    std::string DefaultValue;
    // NUMBER keys: the values the game can use. A fetched value outside is
    // refused and one stored outside (a damaged store) reads as the nearest.
    int32_t Min = INT32_MIN;
    int32_t Max = INT32_MAX;
};

// The list of every remote key the game reads, loaded from the resource
// "RemoteConfig/RemoteConfigData". The order is the order fetched values are stored in.
class QM_RemoteConfig {
public:
    static constexpr const char* RESOURCE_PATH = "RemoteConfig/RemoteConfigData";

    // Loads the resource (a JSON file under the content root, or an asset
    // registered under the path); nothing, with a warning, when there is none.
    // An entry with a missing name, an unknown type, a default that does not
    // fit its type or its range ("Min", "Max") is reported (file:line:col) and
    // left out; the rest loads.
    static std::shared_ptr<QM_RemoteConfig> Load(const std::string& resourcePath = RESOURCE_PATH);
    // Builds the asset from parsed content, with the same checks.
    static std::shared_ptr<QM_RemoteConfig> FromContent(const Engine::ContentNode& root);
    explicit QM_RemoteConfig(std::vector<RemoteConfigData> data = {}) : _data(std::move(data)) {}

    const std::vector<RemoteConfigData>& Data() const { return _data; }
    const RemoteConfigData* Find(const std::string& key) const;

private:
    std::vector<RemoteConfigData> _data;
};

}  // namespace QuillmoorSDK
