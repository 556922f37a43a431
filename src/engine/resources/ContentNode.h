#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/ContentError.h"

namespace Engine {

class ContentNode;

// What a content file may hold at most. A file beyond them is refused before
// any loader sees it, so a hostile file costs little time and memory.
struct ContentLimits {
    size_t maxBytes = 1 << 20;  // the largest authored file is a few kilobytes
    size_t maxDepth = 32;       // authored files nest 5 deep
};

// One parsed content file: its name, its values and where each value starts.
class ContentDocument : public std::enable_shared_from_this<ContentDocument> {
public:
    // Parses `text`; a syntax error throws ContentError at the offending
    // character, and so do a number beyond a double, a key written twice in
    // one object, nesting beyond the limit and a text beyond the size limit.
    // `fileName` is the name errors show.
    static std::shared_ptr<const ContentDocument> Parse(std::string text, std::string fileName,
                                                        const ContentLimits& limits = {});
    // Reads and parses a file. Throws ContentError when it cannot be read or
    // does not parse; a missing file is an error here too.
    static std::shared_ptr<const ContentDocument> ReadFile(const std::filesystem::path& file,
                                                           const ContentLimits& limits = {});

    const std::string& file() const { return _file; }
    const nlohmann::ordered_json& json() const { return _json; }
    ContentNode Root() const;
    SourcePosition PositionOf(const nlohmann::ordered_json* value) const;

    ContentDocument(std::string fileName, nlohmann::ordered_json json);

private:
    void IndexPositions(std::string_view text);

    std::string _file;
    nlohmann::ordered_json _json;
    // Every value's start, sorted by the value's address.
    std::vector<std::pair<const nlohmann::ordered_json*, SourcePosition>> _positions;
};

// Reads a value of type T from a node. Specialise it for a game type to make
// node.Get<MyType>("field") work; the built-in ones cover bool, integers,
// float, double, std::string, std::vector<T> and glm::vec2/3/4 (arrays of
// numbers).
template <class T>
struct ContentReader;

// A value inside a content file, with what is needed to say where it is.
// Every accessor checks the value's kind and throws ContentError naming the
// file, line and column when it is wrong.
class ContentNode {
public:
    ContentNode(std::shared_ptr<const ContentDocument> document, const nlohmann::ordered_json* value,
                std::string pointer);

    // Members of an object. A missing field reports the position of the
    // object and the field's name; a wrong type names the expected and found
    // kinds at the field's value.
    template <class T>
    T Get(const std::string& key) const {
        return (*this)[key].As<T>();
    }
    // The field's value, or `fallback` when the field is absent or null.
    template <class T>
    T Optional(const std::string& key, T fallback) const {
        auto member = Find(key);
        if (!member || member->IsNull()) return fallback;
        return member->As<T>();
    }
    std::string Optional(const std::string& key, const char* fallback) const {
        return Optional<std::string>(key, fallback);
    }
    bool Has(const std::string& key) const;
    std::optional<ContentNode> Find(const std::string& key) const;  // nullopt when absent
    ContentNode operator[](const std::string& key) const;           // throws when absent
    std::vector<std::string> Keys() const;                          // in file order

    // Elements of an array.
    ContentNode operator[](size_t index) const;  // throws when out of range
    size_t size() const;                         // elements of an array, members of an object
    std::vector<ContentNode> Elements() const;

    // A float field from `min` to `max`, or `fallback` when absent or null.
    float GetFloat(const std::string& key, float min, float max) const {
        return (*this)[key].ExpectFloat(min, max);
    }
    float OptionalFloat(const std::string& key, float fallback, float min, float max) const {
        auto member = Find(key);
        if (!member || member->IsNull()) return fallback;
        return member->ExpectFloat(min, max);
    }
    // An array field with at most `maxSize` elements.
    std::vector<ContentNode> Elements(size_t maxSize) const;

    template <class T>
    T As() const {
        return ContentReader<T>::Read(*this);
    }

    // Enumerations by name: `parse` maps the name written in the file (for
    // example "HORSE") to the value, or nullopt for an unknown name.
    template <class E>
    E AsEnum(const std::function<std::optional<E>(std::string_view)>& parse) const {
        const std::string& name = ExpectString("name");
        if (auto value = parse(name)) return *value;
        Fail("unknown name \"" + name + "\"");
    }
    template <class E>
    E GetEnum(const std::string& key, const std::function<std::optional<E>(std::string_view)>& parse) const {
        return (*this)[key].AsEnum<E>(parse);
    }

    bool IsNull() const { return _value->is_null(); }
    bool IsObject() const { return _value->is_object(); }
    bool IsArray() const { return _value->is_array(); }
    bool IsString() const { return _value->is_string(); }
    bool IsNumber() const { return _value->is_number(); }
    bool IsBool() const { return _value->is_boolean(); }

    // Throws a ContentError at this value: for checks a loader makes itself
    // ("length must be positive"). The message is prefixed with the pointer.
    [[noreturn]] void Fail(const std::string& what) const;
    // Throws "expected <expected>, found <kind of this value>".
    [[noreturn]] void FailType(const std::string& expected) const;
    std::string Where() const;  // "file:line:col"

    const std::string& pointer() const { return _pointer; }
    const std::string& file() const { return _document->file(); }
    const nlohmann::ordered_json& json() const { return *_value; }
    const std::shared_ptr<const ContentDocument>& document() const { return _document; }

    // Checked scalar reads used by the readers.
    bool ExpectBool() const;
    int64_t ExpectInteger(int64_t min, int64_t max) const;
    double ExpectNumber() const;
    float ExpectFloat() const;  // a number a float holds
    // A number from `min` to `max`: for the loaders' checks of what the game can play.
    float ExpectFloat(float min, float max) const;
    const std::string& ExpectString(const char* expected = "string") const;
    void ExpectArray(size_t exactSize = SIZE_MAX) const;

private:
    std::shared_ptr<const ContentDocument> _document;
    const nlohmann::ordered_json* _value;
    std::string _pointer;
};

template <>
struct ContentReader<bool> {
    static bool Read(const ContentNode& node) { return node.ExpectBool(); }
};
template <>
struct ContentReader<int32_t> {
    static int32_t Read(const ContentNode& node) {
        return static_cast<int32_t>(node.ExpectInteger(INT32_MIN, INT32_MAX));
    }
};
template <>
struct ContentReader<int64_t> {
    static int64_t Read(const ContentNode& node) { return node.ExpectInteger(INT64_MIN, INT64_MAX); }
};
template <>
struct ContentReader<float> {
    static float Read(const ContentNode& node) { return node.ExpectFloat(); }
};
template <>
struct ContentReader<double> {
    static double Read(const ContentNode& node) { return node.ExpectNumber(); }
};
template <>
struct ContentReader<std::string> {
    static std::string Read(const ContentNode& node) { return node.ExpectString(); }
};
template <class T>
struct ContentReader<std::vector<T>> {
    static std::vector<T> Read(const ContentNode& node) {
        node.ExpectArray();
        std::vector<T> values;
        values.reserve(node.size());
        for (size_t i = 0; i < node.size(); ++i) values.push_back(node[i].As<T>());
        return values;
    }
};
template <glm::length_t N>
struct ContentReader<glm::vec<N, float, glm::defaultp>> {
    static glm::vec<N, float, glm::defaultp> Read(const ContentNode& node) {
        node.ExpectArray(N);
        glm::vec<N, float, glm::defaultp> v;
        for (glm::length_t i = 0; i < N; ++i) v[i] = node[static_cast<size_t>(i)].As<float>();
        return v;
    }
};

}  // namespace Engine
