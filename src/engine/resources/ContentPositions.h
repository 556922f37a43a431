#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

struct SourcePosition {
    int line = 1;
    int column = 1;
};

// Where each value of a JSON text starts, by JSON pointer ("" for the root,
// "/segments/3/speed" for a member of an element). Built by a light scan of
// text that has already parsed, so it assumes the text is well formed.
using ContentPositionIndex = std::unordered_map<std::string, SourcePosition>;
ContentPositionIndex BuildContentPositionIndex(std::string_view text);

// The line and column of a byte offset (0-based) in a text.
SourcePosition PositionOfOffset(std::string_view text, size_t offset);

}  // namespace Engine
