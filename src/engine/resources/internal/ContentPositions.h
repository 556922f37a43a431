#pragma once

#include <string_view>
#include <vector>

#include "engine/resources/ContentError.h"

namespace Engine {

// Where each value of a JSON text starts, in the order the values begin
// (a container before its members): one light pass over the text, with the
// nesting on an explicit stack, so time and memory grow with the text alone.
// It assumes the text parses; `limit` stops it after that many values (for
// text that is well formed only up to a point).
std::vector<SourcePosition> ScanValueStarts(std::string_view text, size_t limit = SIZE_MAX);

// The line and column of a byte offset (0-based) in a text.
SourcePosition PositionOfOffset(std::string_view text, size_t offset);

}  // namespace Engine
