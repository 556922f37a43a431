#include "engine/resources/ContentPositions.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace Engine {

namespace {

// Walks well-formed JSON text once, keeping line and column (in characters)
// of the next byte. The nesting is kept on an explicit stack, so a deeply
// nested file cannot exhaust the call stack.
class PositionScanner {
public:
    PositionScanner(std::string_view text, std::optional<ContentDuplicate>* duplicate)
        : _text(text), _duplicate(duplicate) {
        if (_text.substr(0, 3) == "\xEF\xBB\xBF") _at = 3;  // a byte-order mark is not a column
    }

    ContentPositionIndex Scan() {
        // The pointer of the value about to be read is one buffer; a container
        // remembers how long its own pointer is, so stepping to a member is a
        // truncate and an append.
        struct Container {
            size_t pointerLength;
            bool isArray;
            size_t count;
        };
        std::vector<Container> open;
        std::string pointer;
        _index.reserve(_text.size() / 16);
        while (true) {
            SkipSpace();
            if (AtEnd()) break;
            auto [entry, isNew] = _index.try_emplace(pointer, SourcePosition{_line, _column});
            if (!isNew && _duplicate && !*_duplicate)
                *_duplicate = ContentDuplicate{pointer, {_line, _column}, entry->second};
            const char c = Peek();
            bool valueDone = true;
            if (c == '{' || c == '[') {
                Advance();
                SkipSpace();
                if (Peek() == (c == '{' ? '}' : ']')) {
                    Advance();
                } else {
                    open.push_back({pointer.size(), c == '[', 0});
                    valueDone = false;
                }
            } else if (c == '"') {
                SkipString();
            } else {
                while (!AtEnd() && !IsSpace(Peek()) && Peek() != ',' && Peek() != ']' && Peek() != '}')
                    Advance();
            }
            if (valueDone) {
                // Close every container that ends here, then step to the next member.
                while (!open.empty()) {
                    SkipSpace();
                    if (AtEnd()) return std::move(_index);
                    if (Peek() == ',') {
                        Advance();
                        ++open.back().count;
                        break;
                    }
                    Advance();  // the closing bracket
                    open.pop_back();
                }
                if (open.empty()) break;
            }
            const Container& container = open.back();
            pointer.resize(container.pointerLength);
            pointer += '/';
            if (container.isArray) {
                pointer += std::to_string(container.count);
            } else {
                SkipSpace();
                AppendPointerToken(pointer, ReadString());
                SkipSpace();
                Advance();  // the colon
            }
        }
        return std::move(_index);
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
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
    // Steps over a string literal; true when it holds an escape.
    bool SkipString() {
        bool escaped = false;
        Advance();  // opening quote
        while (!AtEnd() && Peek() != '"') {
            if (Peek() == '\\') {
                escaped = true;
                Advance();
            }
            Advance();
        }
        Advance();  // closing quote
        return escaped;
    }
    // Reads a string literal and returns its decoded value.
    std::string ReadString() {
        const size_t start = _at;
        const bool escaped = SkipString();
        std::string_view literal = _text.substr(start, _at - start);
        if (!escaped) return std::string(literal.substr(1, literal.size() >= 2 ? literal.size() - 2 : 0));
        return nlohmann::json::parse(literal).get<std::string>();
    }
    static void AppendPointerToken(std::string& pointer, const std::string& key) {
        for (char c : key) {
            if (c == '~')
                pointer += "~0";
            else if (c == '/')
                pointer += "~1";
            else
                pointer += c;
        }
    }

    std::string_view _text;
    size_t _at = 0;
    int _line = 1;
    int _column = 1;
    ContentPositionIndex _index;
    std::optional<ContentDuplicate>* _duplicate;
};

}  // namespace

ContentPositionIndex BuildContentPositionIndex(std::string_view text,
                                               std::optional<ContentDuplicate>* duplicate) {
    return PositionScanner(text, duplicate).Scan();
}

SourcePosition PositionOfOffset(std::string_view text, size_t offset) {
    SourcePosition position;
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
