#pragma once

#include <optional>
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
// A key written twice in one object is a mistake nlohmann's parser hides (the
// last one wins); the scan reports the first such repeat, if any.
using ContentPositionIndex = std::unordered_map<std::string, SourcePosition>;
struct ContentDuplicate {
    std::string pointer;   // of the repeated member
    SourcePosition at;     // of its second value
    SourcePosition first;  // of its first value
};
ContentPositionIndex BuildContentPositionIndex(std::string_view text,
                                               std::optional<ContentDuplicate>* duplicate = nullptr);

// The line and column of a byte offset (0-based) in a text.
SourcePosition PositionOfOffset(std::string_view text, size_t offset);

}  // namespace Engine
