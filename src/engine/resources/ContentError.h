#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

// Where something sits in a content file; both count from 1.
struct SourcePosition {
    int line = 1;
    int column = 1;
};

// A broken content file: what is wrong and where, as "file:line:col: what"
// (or "file: what" when no position applies, such as an unreadable file).
// Lines and columns count from 1; columns count characters, not bytes.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, int line, int column, std::string reason);

    const std::string& file() const { return _file; }
    int line() const { return _line; }
    int column() const { return _column; }
    const std::string& reason() const { return _reason; }

private:
    std::string _file;
    int _line;
    int _column;
    std::string _reason;
};

}  // namespace Engine
