#include "engine/resources/Resources.h"

#include <cxxabi.h>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"

namespace Engine {

namespace {

using Key = std::pair<std::type_index, std::string>;

// The current world's. A world made inside another (a tool's race, a test's
// preview) reads the content as its outer world does: it starts with that
// world's content root and loaders, and with builders and a cache of its own.
struct Registry {
    Registry() = default;
    explicit Registry(World& world) {
        if (World* outer = world.outer()) {
            const Registry& from = outer->Local<Registry>();
            rootOverride = from.rootOverride;
            loaders = from.loaders;
        }
    }

    std::filesystem::path rootOverride;
    // Per type, by path prefix ("" for every path).
    std::unordered_map<std::type_index,
                       std::map<std::string, std::function<std::shared_ptr<void>(const ContentNode&)>>>
        loaders;
    std::map<Key, std::function<std::shared_ptr<void>()>> builders;
    std::map<Key, std::shared_ptr<void>> cache;
    // Files that failed to load: reported once, not read again until the cache is cleared.
    std::map<Key, ContentError> broken;
};

Registry& State() { return World::Current().Local<Registry>(); }

std::string TypeName(std::type_index type) {
    int status = 0;
    // The demangled text is allocated with malloc, so it is copied and then freed; free accepts
    // the null left by a failed call.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

// Resource paths are relative, slash-separated and stay inside the content
// root: a path assembled from data ("BotData/" + a country code) must not be
// able to reach any other file.
bool IsValidPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // The <= gives a trailing slash one more round: for "a/" start becomes 2, equal to the size,
    // and the empty part found there rejects the path.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// Cached assets stay as they are; ClearCache makes later loads read from the new root.
void Resources::SetContentRoot(std::filesystem::path root) { State().rootOverride = std::move(root); }

std::filesystem::path Resources::ContentRoot() {
    // Without a world (a tool reading files before it makes one) only the defaults apply.
    if (World* world = World::CurrentOrNull(); world && !world->Local<Registry>().rootOverride.empty())
        return world->Local<Registry>().rootOverride;
    if (const char* env = std::getenv("FORMDASH_CONTENT_DIR"); env && *env) return env;
#ifdef FORMDASH_CONTENT_DIR
    return FORMDASH_CONTENT_DIR;
#else
    return "content";
#endif
}

// The suffix is appended, not swapped for an extension, so "a.b" gives "a.b.json". The path is not
// checked here; the loading code runs IsValidPath first.
std::filesystem::path Resources::FileFor(const std::string& path) { return ContentRoot() / (path + ".json"); }

void Resources::RegisterLoaderErased(std::type_index type, const std::string& pathPrefix,
                                     ErasedLoader loader) {
    State().loaders[type][pathPrefix] = std::move(loader);
    // Assets read by an earlier loader of this type stay as they were read;
    // only paths not loaded yet use the new one.
}

void Resources::RegisterBuilderErased(std::type_index type, const std::string& path, ErasedBuilder builder) {
    Key key{type, path};
    State().builders[key] = std::move(builder);
    State().cache.erase(key);  // a new registration replaces what was built before
}

void Resources::RegisterPrefab(const std::string& path, Prefab prefab) {
    // The builder keeps this one instance, so a load after ClearCache returns the same prefab.
    Register<Prefab>(path, std::make_shared<Prefab>(std::move(prefab)));
}

// The pointer is borrowed: the shared owner returned by Load is gone when this returns, so do not
// keep it across ClearCache, Reset or a new registration of the path.
const Prefab* Resources::LoadPrefab(const std::string& path) { return Load<Prefab>(path).get(); }

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path,
                                            bool throwOnError) {
    Registry& state = State();
    const Key key{type, path};
    if (auto cached = state.cache.find(key); cached != state.cache.end()) return cached->second;
    if (auto failed = state.broken.find(key); failed != state.broken.end()) {
        if (throwOnError) throw failed->second;
        return nullptr;
    }

    if (auto found = state.builders.find(key); found != state.builders.end()) {
        auto builder = found->second;  // a builder may register more while it runs
        std::shared_ptr<void> asset = builder();
        if (!asset) {
            Log::Warning("resource \"" + path + "\": its registered builder made nothing");
            return nullptr;
        }
        state.cache[key] = asset;
        return asset;
    }

    if (!IsValidPath(path)) {
        Log::Warning("resource \"" + path + "\" is not a valid resource path");
        return nullptr;
    }
    const std::filesystem::path file = FileFor(path);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::Warning("resource \"" + path + "\" not found (no registered builder, no file " + file.string() +
                     ")");
        return nullptr;
    }
    ErasedLoader load;
    size_t matched = 0;
    if (auto forType = state.loaders.find(type); forType != state.loaders.end()) {
        for (const auto& [prefix, loader] : forType->second) {
            if (path.compare(0, prefix.size(), prefix) != 0 || (load && prefix.size() < matched)) continue;
            load = loader;
            matched = prefix.size();
        }
    }
    if (!load) {
        Log::Error("resource \"" + path + "\": no loader registered for " + TypeName(type) + " to read " +
                   file.string());
        return nullptr;
    }
    std::shared_ptr<void> asset;
    try {
        try {
            asset = load(ContentDocument::ReadFile(file)->Root());
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& e) {
            // A loader's own failure still names the file it was reading.
            throw ContentError(file.string(), 0, 0, e.what());
        }
    } catch (const ContentError& e) {
        state.broken.emplace(key, e);
        if (throwOnError) throw;
        Log::Error(e.what());
        return nullptr;
    }
    if (!asset) {
        Log::Error(file.string() + ": the loader for " + TypeName(type) + " made nothing");
        return nullptr;
    }
    state.cache[key] = asset;
    return asset;
}

// Parses the file anew on each call, bypassing the cache, and returns nullopt for a missing file
// without logging.
std::optional<ContentNode> Resources::ReadContent(const std::string& path) {
    if (!IsValidPath(path)) {
        Log::Warning("resource \"" + path + "\" is not a valid resource path");
        return std::nullopt;
    }
    const std::filesystem::path file = FileFor(path);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    return ContentDocument::ReadFile(file)->Root();
}

void Resources::ClearCache() {
    State().cache.clear();
    State().broken.clear();
}

}  // namespace Engine
