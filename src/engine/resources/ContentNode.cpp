/*
 * Parses JSON text into an immutable value tree plus a table of source positions, and hands out
 * light cursors into both. A cursor pairs a raw pointer to a value with that value's JSON pointer;
 * stepping to a member or element extends both together. The checked reads compare the value's
 * kind first, and failures funnel through Fail, which looks the JSON pointer up in the position
 * table only then. Cursors share ownership of the document, which keeps the tree they point into
 * alive.
 */
#include "engine/resources/ContentNode.h"

#include <cmath>
#include <system_error>

#include "engine/platform/Files.h"

namespace Engine {

namespace {

// Must escape exactly as the position scanner does, or PositionOf misses the key: "a/b" becomes
// "a~1b" in both.
std::string EscapePointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// nlohmann's message without its own prefix and its (sometimes wrong) line
// and column: "syntax error while parsing value - unexpected ']'".
std::string ParseReason(const std::string& what) {
    const size_t column = what.find("column ");
    const size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

std::string Describe(const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return std::string("boolean ") + (value.get<bool>() ? "true" : "false");
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "integer " + value.dump();
        case nlohmann::json::value_t::number_float:
            return "number " + value.dump();
        case nlohmann::json::value_t::string: {
            std::string text = value.dump();
            // The limit counts the quotes that dump() adds. A longer text becomes 36 bytes, three
            // dots and a closing quote, 40 in total.
            if (text.size() > 40) text = text.substr(0, 36) + "...\"";
            return "string " + text;
        }
        case nlohmann::json::value_t::array:
            return "array of " + std::to_string(value.size()) + " elements";
        case nlohmann::json::value_t::object:
            return "object";
        default:
            return "binary value";
    }
}

}  // namespace

ContentDocument::ContentDocument(std::string fileName, nlohmann::ordered_json json,
                                 ContentPositionIndex index)
    : _file(std::move(fileName)), _json(std::move(json)), _index(std::move(index)) {}

// Goes over the text twice: the library builds the values, then the scanner records where they
// start. Both failures surface as ContentError, so callers need not know the library's exceptions.
std::shared_ptr<const ContentDocument> ContentDocument::Parse(std::string text, std::string fileName) {
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // `byte` counts from 1 and names the character the parser stopped at.
        SourcePosition at = PositionOfOffset(text, e.byte > 0 ? e.byte - 1 : 0);
        throw ContentError(std::move(fileName), at.line, at.column, ParseReason(e.what()));
    }
    std::optional<ContentDuplicate> duplicate;
    // Runs only after the parse has succeeded, because the scanner relies on well-formed text.
    ContentPositionIndex index = BuildContentPositionIndex(text, &duplicate);
    if (duplicate) {
        // The last '/' always starts the final token, since slashes inside keys are stored as
        // "~1".
        std::string key = duplicate->pointer.substr(duplicate->pointer.rfind('/') + 1);
        for (auto [escaped, plain] : {std::pair{"~1", "/"}, std::pair{"~0", "~"}})
            for (size_t at; (at = key.find(escaped)) != std::string::npos;) key.replace(at, 2, plain);
        throw ContentError(std::move(fileName), duplicate->at.line, duplicate->at.column,
                           duplicate->pointer + ": field \"" + key + "\" written twice (first at line " +
                               std::to_string(duplicate->first.line) + ", column " +
                               std::to_string(duplicate->first.column) + ")");
    }
    return std::make_shared<const ContentDocument>(std::move(fileName), std::move(json), std::move(index));
}

// A read failure and an absent file arrive differently, as a system_error and as an empty
// optional; both become a ContentError without a position.
std::shared_ptr<const ContentDocument> ContentDocument::ReadFile(const std::filesystem::path& file) {
    std::optional<std::string> text;
    try {
        text = Files::ReadAll(file);
    } catch (const std::system_error& e) {
        throw ContentError(file.string(), 0, 0, "cannot read: " + e.code().message());
    }
    if (!text) throw ContentError(file.string(), 0, 0, "no such file");
    return Parse(std::move(*text), file.string());
}

// shared_from_this needs the document to be owned by a shared_ptr already, as Parse arranges with
// make_shared; on a plain local object it would throw.
ContentNode ContentDocument::Root() const { return ContentNode(shared_from_this(), &_json, ""); }

SourcePosition ContentDocument::PositionOf(const std::string& pointer) const {
    // Every value is indexed; should a pointer still be unknown, the nearest
    // enclosing value is the best place to point at.
    std::string at = pointer;
    while (true) {
        auto it = _index.find(at);
        if (it != _index.end()) return it->second;
        if (at.empty()) return {};
        at.erase(at.rfind('/'));
    }
}

// `value` must lie inside `document`'s own tree, since holding the document is what keeps the raw
// pointer valid.
ContentNode::ContentNode(std::shared_ptr<const ContentDocument> document, const nlohmann::ordered_json* value,
                         std::string pointer)
    : _document(std::move(document)), _value(value), _pointer(std::move(pointer)) {}

// Unlike Find, this does not throw on a value that is not an object. A field set to null counts as
// present.
bool ContentNode::Has(const std::string& key) const { return _value->is_object() && _value->contains(key); }

std::optional<ContentNode> ContentNode::Find(const std::string& key) const {
    if (!_value->is_object()) FailType("object");
    auto it = _value->find(key);
    // Only absence gives nullopt; a null field comes back as a node, which is why Optional tests
    // IsNull as well.
    if (it == _value->end()) return std::nullopt;
    return ContentNode(_document, &*it, _pointer + "/" + EscapePointerToken(key));
}

ContentNode ContentNode::operator[](const std::string& key) const {
    auto member = Find(key);
    // Fails on this node rather than on the field, which has no position of its own.
    if (!member) Fail("missing field \"" + key + "\"");
    return *member;
}

std::vector<std::string> ContentNode::Keys() const {
    if (!_value->is_object()) FailType("object");
    std::vector<std::string> keys;
    for (const auto& item : _value->items()) keys.push_back(item.key());
    return keys;
}

ContentNode ContentNode::operator[](size_t index) const {
    ExpectArray();
    // The library does not check the bounds of a const array access, so index 3 of a 3-element
    // array has to be stopped here.
    if (index >= _value->size())
        Fail("no element " + std::to_string(index) + " in an array of " + std::to_string(_value->size()));
    return ContentNode(_document, &(*_value)[index], _pointer + "/" + std::to_string(index));
}

size_t ContentNode::size() const {
    // The library reports size 1 for a scalar and 0 for null, so without this check they would
    // pass for containers.
    if (!_value->is_array() && !_value->is_object()) FailType("array or object");
    return _value->size();
}

std::vector<ContentNode> ContentNode::Elements() const {
    ExpectArray();
    std::vector<ContentNode> elements;
    elements.reserve(_value->size());
    for (size_t i = 0; i < _value->size(); ++i) elements.push_back((*this)[i]);
    return elements;
}

// At the root the pointer is empty and the prefix is dropped; elsewhere the message reads like
// "/segments/3/speed: expected number, found null".
void ContentNode::Fail(const std::string& what) const {
    SourcePosition at = _document->PositionOf(_pointer);
    throw ContentError(_document->file(), at.line, at.column,
                       _pointer.empty() ? what : _pointer + ": " + what);
}

void ContentNode::FailType(const std::string& expected) const {
    Fail("expected " + expected + ", found " + Describe(*_value));
}

std::string ContentNode::Where() const {
    SourcePosition at = _document->PositionOf(_pointer);
    return _document->file() + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

bool ContentNode::ExpectBool() const {
    if (!_value->is_boolean()) FailType("boolean");
    return _value->get<bool>();
}

int64_t ContentNode::ExpectInteger(int64_t min, int64_t max) const {
    const std::string range = "integer from " + std::to_string(min) + " to " + std::to_string(max);
    // Tested first because is_number_integer is also true for unsigned values. Reading
    // 18446744073709551615 as int64_t would give -1, so the upper bound is compared while the
    // value is still unsigned.
    if (_value->is_number_unsigned()) {
        const uint64_t value = _value->get<uint64_t>();
        if (value > static_cast<uint64_t>(max)) FailType(range);
        return static_cast<int64_t>(value);
    }
    if (_value->is_number_integer()) {
        const int64_t value = _value->get<int64_t>();
        if (value < min || value > max) FailType(range);
        return value;
    }
    // 3.0 is an integer as an author means it; 3.5 is not.
    if (_value->is_number_float()) {
        // The upper test is strict against max + 1. For INT64_MAX the conversion to double already
        // rounds up to 2^63, so "<=" would let 2^63 through and the cast would overflow.
        // Infinities fail the range test.
        const double value = _value->get<double>();
        if (std::floor(value) == value && value >= static_cast<double>(min) &&
            value < static_cast<double>(max) + 1.0)
            return static_cast<int64_t>(value);
    }
    FailType("integer");
}

double ContentNode::ExpectNumber() const {
    // Integers pass too, so 3 reads as 3.0; magnitudes above 2^53 may be rounded.
    if (!_value->is_number()) FailType("number");
    return _value->get<double>();
}

// The reference points into the document, so it must not outlive the last owner of that document.
// `expected` only words the error: AsEnum passes "name" to get "expected name, found integer 3".
const std::string& ContentNode::ExpectString(const char* expected) const {
    if (!_value->is_string()) FailType(expected);
    return _value->get_ref<const std::string&>();
}

// SIZE_MAX, the default, accepts any length. With 3, a two-element array fails as "expected array
// of 3 elements, found array of 2 elements".
void ContentNode::ExpectArray(size_t exactSize) const {
    if (!_value->is_array())
        FailType(exactSize == SIZE_MAX ? "array" : "array of " + std::to_string(exactSize) + " elements");
    if (exactSize != SIZE_MAX && _value->size() != exactSize)
        FailType("array of " + std::to_string(exactSize) + " elements");
}

}  // namespace Engine
