/*
 * Finds lines and columns in JSON text, either for the start of each value up to a limit or for a
 * single byte offset. The scanner moves on through Advance, the one place that updates line and
 * column, so the helpers that skip spaces and strings keep the position right. Both routes count
 * from 1, skip a leading byte-order mark and count a multi-byte UTF-8 character as one column, so
 * their results can be compared.
 */
#include "engine/resources/internal/ContentPositions.h"

#include <algorithm>
#include <cstdint>

namespace Engine {

namespace {

// Walks JSON text keeping the line and column (in characters) of the next byte.
class PositionScanner {
public:
    explicit PositionScanner(std::string_view text) : _text(text) {
        if (_text.substr(0, 3) == "\xEF\xBB\xBF") _at = 3;  // a byte-order mark is not a column
    }

    std::vector<SourcePosition> Scan(size_t limit) {
        std::vector<SourcePosition> starts;
        std::vector<bool> inObject;  // the open containers, innermost last
        bool expectKey = false;
        while (starts.size() < limit) {
            SkipSpace();
            if (AtEnd()) break;
            const char c = Peek();
            if (c == ',') {
                Advance();
                // After a comma the innermost container decides: in an object a key comes next, in
                // an array another value.
                expectKey = !inObject.empty() && inObject.back();
            } else if (c == ':') {
                Advance();
            } else if (c == '}' || c == ']') {
                Advance();
                if (!inObject.empty()) inObject.pop_back();
                expectKey = false;
            } else if (expectKey) {
                SkipString();
                expectKey = false;
            } else {
                starts.push_back({_line, _column});
                if (c == '{' || c == '[') {
                    Advance();
                    inObject.push_back(c == '{');
                    expectKey = c == '{';
                } else if (c == '"') {
                    SkipString();
                } else {
                    while (!AtEnd() && !IsDelimiter(Peek())) Advance();
                }
            }
        }
        return starts;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
    static bool IsDelimiter(char c) { return IsSpace(c) || c == ',' || c == ']' || c == '}' || c == ':'; }
    bool AtEnd() const { return _at >= _text.size(); }
    char Peek() const { return AtEnd() ? '\0' : _text[_at]; }
    void Advance() {
        if (AtEnd()) return;
        const unsigned char c = static_cast<unsigned char>(_text[_at++]);
        if (c == '\n') {
            ++_line;
            _column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++_column;  // continuation bytes belong to the character before
        }
    }
    void SkipSpace() {
        while (!AtEnd() && IsSpace(Peek())) Advance();
    }
    void SkipString() {
        Advance();  // opening quote
        while (!AtEnd() && Peek() != '"') {
            // A backslash takes the next byte with it, so an escaped quote does not end the
            // string.
            if (Peek() == '\\') Advance();
            Advance();
        }
        Advance();  // closing quote
    }

    std::string_view _text;
    size_t _at = 0;
    int _line = 1;
    int _column = 1;
};

}  // namespace

std::vector<SourcePosition> ScanValueStarts(std::string_view text, size_t limit) {
    return PositionScanner(text).Scan(limit);
}

SourcePosition PositionOfOffset(std::string_view text, size_t offset) {
    SourcePosition position;
    // An offset past the end gives the position just after the last byte.
    const size_t end = std::min(offset, text.size());
    size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" && end >= 3 ? 3 : 0;
    for (; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++position.column;
        }
    }
    return position;
}

}  // namespace Engine
