/*
 * Builds the exception text once at construction and keeps its parts separately, so callers can
 * read either.
 */
#include "engine/resources/ContentError.h"

namespace Engine {

namespace {
std::string Format(const std::string& file, int line, int column, const std::string& reason) {
    if (line <= 0) return file + ": " + reason;
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason;
}
}  // namespace

ContentError::ContentError(std::string file, int line, int column, std::string reason)
    : std::runtime_error(Format(file, line, column, reason)),
      _file(std::move(file)),
      _line(line),
      _column(column),
      _reason(std::move(reason)) {}

}  // namespace Engine
