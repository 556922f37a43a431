#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/audio/AudioClips.h"
#include "engine/resources/ContentNode.h"
#include "game/foundation/Configs.h"

// Reading the race's content files: enumerations by their upper-case names,
// colours as "#RRGGBB" or "#RRGGBBAA", and a check that an object holds no
// field the reader does not know (a mistyped key would otherwise be ignored).
template <>
struct Engine::ContentReader<Configs::ANIMAL_TYPE> {
    static Configs::ANIMAL_TYPE Read(const ContentNode& node) {
        return node.AsEnum<Configs::ANIMAL_TYPE>(
            [](std::string_view name) -> std::optional<Configs::ANIMAL_TYPE> {
                Configs::ANIMAL_TYPE value;
                if (Configs::TryParse(std::string(name), value)) return value;
                return std::nullopt;
            });
    }
};

template <>
struct Engine::ContentReader<Configs::SPEED_TYPE> {
    static Configs::SPEED_TYPE Read(const ContentNode& node) {
        return node.AsEnum<Configs::SPEED_TYPE>(
            [](std::string_view name) -> std::optional<Configs::SPEED_TYPE> {
                Configs::SPEED_TYPE value;
                if (Configs::TryParse(std::string(name), value)) return value;
                return std::nullopt;
            });
    }
};

namespace RaceContent {

// Fails at the first member whose name is not in `known`.
inline void ExpectOnly(const Engine::ContentNode& node, std::initializer_list<std::string_view> known) {
    if (!node.IsObject()) node.FailType("object");
    for (const std::string& key : node.Keys()) {
        bool found = false;
        for (std::string_view k : known) found = found || k == key;
        if (!found) node[key].Fail("unknown field \"" + key + "\"");
    }
}

// "#RRGGBB" or "#RRGGBBAA".
inline glm::vec4 ReadColor(const Engine::ContentNode& node) {
    const std::string& text = node.ExpectString("colour string");
    auto hex = [&](size_t at) -> float {
        int v = 0;
        for (size_t i = at; i < at + 2; ++i) {
            const char c = text[i];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0) node.Fail("colour \"" + text + "\" is not #RRGGBB or #RRGGBBAA");
            v = v * 16 + d;
        }
        return static_cast<float>(v) / 255.0f;
    };
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        node.Fail("colour \"" + text + "\" is not #RRGGBB or #RRGGBBAA");
    return {hex(1), hex(3), hex(5), text.size() == 9 ? hex(7) : 1.0f};
}

// A clip named by the string at `node`, synthesised from its recipe. One whose recipe is missing or broken
// (reported once, naming its file, by AudioClips) is null: that place stays silent.
inline Engine::AudioClipPtr ReadClip(const Engine::ContentNode& node) {
    return Engine::AudioClips::Get(node.ExpectString("clip name"));
}

}  // namespace RaceContent
