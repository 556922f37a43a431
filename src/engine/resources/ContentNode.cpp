/*
 * Turns JSON text into a document that can name the line and column of its values, and reads those
 * values through checks that throw ContentError. Parse feeds nlohmann's SAX events to a builder,
 * which makes the tree and notes faults as byte offsets or value ordinals; these are then turned
 * into positions in the text. A document that passes is indexed by the address of each value, so
 * its tree must not move or change afterwards. Nodes share ownership of the document, point into
 * that tree, and look a position up only when Fail or Where needs one.
 */
#include "engine/resources/ContentNode.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <unordered_map>

#include "engine/platform/Files.h"
#include "engine/resources/internal/ContentPositions.h"

namespace Engine {

namespace {

// Escapes a key as a JSON pointer token, so a '/' inside a key is not taken for a step: "a/b~c"
// becomes "a~1b~0c". Going character by character keeps the '~' it adds from being escaped again.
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
    // The search for ": " starts at "column " so that an earlier colon cannot match; a message
    // without either part is returned whole.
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
            // The dump includes its quotes, so a long string keeps 36 bytes and gains four (three
            // dots and the closing quote), 40 in all.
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

// Builds the document from nlohmann's SAX events. Unlike its own builder it
// appends object members without a search (a linear search per member makes
// a large object quadratic), finds repeated keys through a hash set, stops at
// the depth limit and keeps where a number overflowed.
class ContentBuilder {
public:
    using json = nlohmann::ordered_json;
    // The first repeated key found. Ordinals count values from 0 with the root as 0, containers
    // and scalars alike, which is the order the position scan is matched against.
    struct Repeat {
        std::string pointer;  // of the repeated member
        std::string key;
        size_t firstValue = 0;  // ordinals of the two values, in document order
        size_t secondValue = 0;
    };

    ContentBuilder(json& root, size_t maxDepth) : _root(root), _maxDepth(maxDepth) {}

    // The parser calls these handlers in document order and stops as soon as one returns false.
    bool null() { return Put(json(nullptr)); }
    bool boolean(bool value) { return Put(json(value)); }
    bool number_integer(json::number_integer_t value) { return Put(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return Put(json(value)); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Put(json(value)); }
    bool string(json::string_t& value) { return Put(json(std::move(value))); }
    bool binary(json::binary_t&) { return false; }  // JSON text has none
    bool start_object(size_t) { return Open(json::object()); }
    bool start_array(size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& key) {
        Frame& frame = _open.back();
        // Put has not run yet, so `_values` is the ordinal this key's value is about to get. In
        // {"a":1,"b":2,"a":3} the root is 0 and the values 1, 2 and 3, so the repeat is recorded
        // as 1 and 3. Parsing goes on after a repeat, and later repeats are ignored.
        auto [first, isNew] = frame.keys.try_emplace(key, _values);
        if (!isNew && !repeat)
            repeat = Repeat{_pointer + "/" + EscapePointerToken(key), key, first->second, _values};
        _key = std::move(key);
        return true;
    }
    bool parse_error(size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        if (const auto* syntax = dynamic_cast<const nlohmann::json::parse_error*>(&e)) {
            // `byte` counts from 1 and names the character the parser stopped at.
            errorOffset = syntax->byte > 0 ? syntax->byte - 1 : 0;
            errorReason = ParseReason(e.what());
        } else {
            // For a number that overflows, `position` lies just past the token, so its length is
            // taken off to reach the start: "1e999" ending at offset 9 began at 4.
            errorOffset = position >= token.size() ? position - token.size() : 0;
            errorReason = "number " + token + " is beyond the range of a number";
        }
        return false;
    }

    std::optional<Repeat> repeat;
    std::optional<size_t> tooDeepAt;  // ordinal of the value past the depth limit
    // Byte offset from 0 into the text, set together with `errorReason`.
    std::optional<size_t> errorOffset;
    std::string errorReason;

private:
    // One open container. `value` points into the tree and stays valid because an open container
    // is the last element of its parent, and the parent grows again only after the child has
    // closed. `pointerLength` is the length `_pointer` had before this container's token was
    // added.
    struct Frame {
        json* value;
        size_t pointerLength;
        std::unordered_map<std::string, size_t> keys;  // objects: each key's first value
    };

    // Appends a value to the innermost open container, or makes it the root when none is open, and
    // returns where it now lives so that Open can keep filling it. The count rises for each value,
    // so a value's ordinal is what `_values` held before the call.
    json* Put(json&& value) {
        ++_values;
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        json& container = *_open.back().value;
        if (container.is_array()) {
            auto& elements = container.get_ref<json::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        // ordered_map is a vector of members underneath: append without its search.
        auto& members = static_cast<std::vector<std::pair<const std::string, json>>&>(
            container.get_ref<json::object_t&>());
        // This empties `_key`; the next key event fills it again before another member arrives.
        members.emplace_back(std::move(_key), std::move(value));
        return &members.back().second;
    }
    bool Open(json&& value) {
        // With a limit of 32, the 33rd container inside one another is refused. It is not stored,
        // so `_values` is still the ordinal it would have had.
        if (_open.size() >= _maxDepth) {
            tooDeepAt = _values;
            return false;
        }
        // The pointer is kept only as far as a repeat's message needs it.
        const size_t length = _pointer.size();
        // Must come before Put, which moves `_key` away and grows the container: until then size()
        // is the index of the new element. The root adds no token, so its pointer stays empty.
        if (!_open.empty()) {
            const json& container = *_open.back().value;
            _pointer += '/';
            _pointer += container.is_array() ? std::to_string(container.size()) : EscapePointerToken(_key);
        }
        json* opened = Put(std::move(value));
        _open.push_back(Frame{opened, length, {}});
        return true;
    }
    bool Close() {
        // Cuts off this container's token, leaving the pointer of its parent.
        _pointer.resize(_open.back().pointerLength);
        _open.pop_back();
        return true;
    }

    json& _root;
    size_t _maxDepth;
    std::vector<Frame> _open;
    // Pointer of the innermost open container, such as "/a/0".
    std::string _pointer;
    // The last key read, waiting for its value.
    std::string _key;
    // Values stored so far, which is also the ordinal of the next one.
    size_t _values = 0;
};

}  // namespace

ContentDocument::ContentDocument(std::string fileName, nlohmann::ordered_json json)
    : _file(std::move(fileName)), _json(std::move(json)) {}

std::shared_ptr<const ContentDocument> ContentDocument::Parse(std::string text, std::string fileName,
                                                              const ContentLimits& limits) {
    // Checked before parsing, so an oversized text costs no tree. Line and column are 0 because
    // the fault belongs to no place in the text.
    if (text.size() > limits.maxBytes)
        throw ContentError(std::move(fileName), 0, 0,
                           "is " + std::to_string(text.size()) +
                               " bytes long; a content file holds at most " +
                               std::to_string(limits.maxBytes));
    nlohmann::ordered_json json;
    ContentBuilder builder(json, limits.maxDepth);
    // The result is not needed: a handler that stops the parse has left its reason in
    // `errorOffset` or `tooDeepAt`.
    nlohmann::ordered_json::sax_parse(text, &builder);
    if (builder.errorOffset) {
        SourcePosition at = PositionOfOffset(text, *builder.errorOffset);
        throw ContentError(std::move(fileName), at.line, at.column, builder.errorReason);
    }
    if (builder.tooDeepAt) {
        // Ordinals count from 0, so the scan is asked for one start more than the ordinal and the
        // last one is the wanted value. With a limit of 2, "[[[" fails at ordinal 2 and needs
        // three starts.
        const std::vector<SourcePosition> starts = ScanValueStarts(text, *builder.tooDeepAt + 1);
        const SourcePosition at = starts.size() > *builder.tooDeepAt ? starts.back() : SourcePosition{};
        throw ContentError(std::move(fileName), at.line, at.column,
                           "nested more than " + std::to_string(limits.maxDepth) + " levels deep");
    }
    // Reported last, so a syntax error or too deep nesting anywhere in the text takes precedence
    // over a repeated key.
    if (builder.repeat) {
        const auto& repeat = *builder.repeat;
        // The second value comes after the first, so one scan up to it yields both positions.
        const std::vector<SourcePosition> starts = ScanValueStarts(text, repeat.secondValue + 1);
        const SourcePosition first = starts.at(repeat.firstValue), second = starts.at(repeat.secondValue);
        throw ContentError(std::move(fileName), second.line, second.column,
                           repeat.pointer + ": field \"" + repeat.key + "\" written twice (first at line " +
                               std::to_string(first.line) + ", column " + std::to_string(first.column) + ")");
    }
    // Indexing has to follow the move into the document, because it records addresses inside the
    // document's own tree. The shared_ptr is required too, since Root calls shared_from_this.
    auto document = std::make_shared<ContentDocument>(std::move(fileName), std::move(json));
    document->IndexPositions(text);
    return document;
}

// Pairs values with starts purely by order, so this walk must visit them just as the text lists
// them: {"a":[1,2],"b":3} goes root, a, 1, 2, b.
void ContentDocument::IndexPositions(std::string_view text) {
    const std::vector<SourcePosition> starts = ScanValueStarts(text);
    // The values in document order, paired with the scan's starts (nesting is
    // bounded by the depth limit, so the walk's own stack stays small).
    size_t next = 0;
    _positions.reserve(starts.size());
    std::vector<const nlohmann::ordered_json*> pending{&_json};
    while (!pending.empty()) {
        const nlohmann::ordered_json* value = pending.back();
        pending.pop_back();
        _positions.emplace_back(value, next < starts.size() ? starts[next] : SourcePosition{});
        ++next;
        // Children are pushed last to first, so the first child is popped next and its whole
        // subtree is done before its sibling.
        if (value->is_structured())
            for (auto it = value->crbegin(); it != value->crend(); ++it) pending.push_back(&*it);
    }
    // Sorted for the binary search in PositionOf. std::less is used because a plain < between
    // pointers into separate allocations has no guaranteed order.
    std::sort(_positions.begin(), _positions.end(),
              [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
}

std::shared_ptr<const ContentDocument> ContentDocument::ReadFile(const std::filesystem::path& file,
                                                                 const ContentLimits& limits) {
    std::error_code sizeError;
    // The size is checked first so that an oversized file is not loaded. A failure to get it is
    // passed over here, as the read below reports missing and unreadable files; Parse checks the
    // size again on the bytes actually read.
    const auto size = std::filesystem::file_size(file, sizeError);
    if (!sizeError && size > limits.maxBytes)
        throw ContentError(file.string(), 0, 0,
                           "is " + std::to_string(size) + " bytes long; a content file holds at most " +
                               std::to_string(limits.maxBytes));
    std::optional<std::string> text;
    try {
        text = Files::ReadAll(file);
    } catch (const std::system_error& e) {
        throw ContentError(file.string(), 0, 0, "cannot read: " + e.code().message());
    }
    if (!text) throw ContentError(file.string(), 0, 0, "no such file");
    return Parse(std::move(*text), file.string(), limits);
}

// The node shares ownership, so its raw value pointer stays valid even after the caller lets go of
// the document.
ContentNode ContentDocument::Root() const { return ContentNode(shared_from_this(), &_json, ""); }

SourcePosition ContentDocument::PositionOf(const nlohmann::ordered_json* value) const {
    auto it =
        std::lower_bound(_positions.begin(), _positions.end(), value,
                         [](const auto& entry, const auto* v) { return std::less<>()(entry.first, v); });
    return it != _positions.end() && it->first == value ? it->second : SourcePosition{};
}

// `value` must point into the tree of `document`, or errors cannot find its position.
ContentNode::ContentNode(std::shared_ptr<const ContentDocument> document, const nlohmann::ordered_json* value,
                         std::string pointer)
    : _document(std::move(document)), _value(value), _pointer(std::move(pointer)) {}

// Unlike Find, answers false instead of throwing when this value is no object. A member holding
// null counts as present.
bool ContentNode::Has(const std::string& key) const { return _value->is_object() && _value->contains(key); }

std::optional<ContentNode> ContentNode::Find(const std::string& key) const {
    if (!_value->is_object()) FailType("object");
    auto it = _value->find(key);
    if (it == _value->end()) return std::nullopt;
    // The child's pointer grows by the escaped key: "a/b" under "/x" gives "/x/a~1b".
    return ContentNode(_document, &*it, _pointer + "/" + EscapePointerToken(key));
}

ContentNode ContentNode::operator[](const std::string& key) const {
    auto member = Find(key);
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
    // nlohmann's own const operator[] does not check the index, so it has to be checked here.
    if (index >= _value->size())
        Fail("no element " + std::to_string(index) + " in an array of " + std::to_string(_value->size()));
    return ContentNode(_document, &(*_value)[index], _pointer + "/" + std::to_string(index));
}

size_t ContentNode::size() const {
    // nlohmann gives a size of 1 for a scalar and 0 for null, so those kinds are refused before
    // asking.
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

// Looks up this value's position and puts its pointer before the message, as in "/a/0: no such
// thing"; the root's pointer is empty and adds no prefix.
void ContentNode::Fail(const std::string& what) const {
    SourcePosition at = _document->PositionOf(_value);
    throw ContentError(_document->file(), at.line, at.column,
                       _pointer.empty() ? what : _pointer + ": " + what);
}

void ContentNode::FailType(const std::string& expected) const {
    Fail("expected " + expected + ", found " + Describe(*_value));
}

std::string ContentNode::Where() const {
    SourcePosition at = _document->PositionOf(_value);
    return _document->file() + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

bool ContentNode::ExpectBool() const {
    if (!_value->is_boolean()) FailType("boolean");
    return _value->get<bool>();
}

int64_t ContentNode::ExpectInteger(int64_t min, int64_t max) const {
    const std::string range = "integer from " + std::to_string(min) + " to " + std::to_string(max);
    // Comes before the signed test because is_number_integer is true for unsigned values as well.
    if (_value->is_number_unsigned()) {
        const uint64_t value = _value->get<uint64_t>();
        // Compared as unsigned before the cast: a value above INT64_MAX would otherwise turn
        // negative and slip under `max`.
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
        const double value = _value->get<double>();
        // The strict comparison with max + 1 matters for INT64_MAX, which as a double rounds to
        // 2^63 and stays there when 1 is added, so 2^63 itself, too large for the cast, is
        // refused. With a `max` of 10, 10.0 passes and 11.0 does not.
        if (std::floor(value) == value && value >= static_cast<double>(min) &&
            value < static_cast<double>(max) + 1.0)
            return static_cast<int64_t>(value);
    }
    FailType("integer");
}

// Integers are accepted and converted; beyond 2^53 a double may round them.
double ContentNode::ExpectNumber() const {
    if (!_value->is_number()) FailType("number");
    return _value->get<double>();
}

float ContentNode::ExpectFloat() const { return ExpectFloat(-FLT_MAX, FLT_MAX); }

float ContentNode::ExpectFloat(float min, float max) const {
    // The range is tested on the double, before narrowing, since a value such as 1e39 does not fit
    // a float.
    const double value = ExpectNumber();
    if (value < min || value > max) {
        // The full float range means the caller set no limits of its own, so the message names the
        // type instead of two huge numbers.
        if (min == -FLT_MAX && max == FLT_MAX) FailType("number a float holds");
        // At six significant digits each limit takes at most 12 characters, so the text needs no
        // more than 40 of the 64.
        char range[64];
        std::snprintf(range, sizeof range, "number from %g to %g", min, max);
        FailType(range);
    }
    return static_cast<float>(value);
}

std::vector<ContentNode> ContentNode::Elements(size_t maxSize) const {
    // Kind and size are checked before any node is made, so an overlong array costs no allocation
    // per element.
    ExpectArray();
    if (_value->size() > maxSize)
        Fail("holds " + std::to_string(_value->size()) + " elements; at most " + std::to_string(maxSize) +
             " are allowed");
    return Elements();
}

// The reference points into the document's tree, so it lasts only while some node or shared_ptr
// keeps that document alive. `expected` lets a caller word the error, as AsEnum does with "name".
const std::string& ContentNode::ExpectString(const char* expected) const {
    if (!_value->is_string()) FailType(expected);
    return _value->get_ref<const std::string&>();
}

// SIZE_MAX stands for any length. Otherwise a wrong kind and a wrong length both name the wanted
// size; reading a vec3 from two numbers says "expected array of 3 elements, found array of 2
// elements".
void ContentNode::ExpectArray(size_t exactSize) const {
    if (!_value->is_array())
        FailType(exactSize == SIZE_MAX ? "array" : "array of " + std::to_string(exactSize) + " elements");
    if (exactSize != SIZE_MAX && _value->size() != exactSize)
        FailType("array of " + std::to_string(exactSize) + " elements");
}

}  // namespace Engine
