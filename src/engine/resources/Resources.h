#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/core/World.h"
#include "engine/resources/ContentNode.h"

namespace Engine {

// The game's assets by resource path ("Prefabs/Levels/Level05",
// "SkinData/Skins01", "BotData/FRA"). An asset comes from a builder
// registered in code under its path, which wins, or from the JSON file
// path + ".json" under the content root, turned into a T by the loader
// registered for T. Loads are cached per type and path, so every caller gets
// the same shared asset.
//
// Registrations, the cache and the content root are the current world's: a
// fresh world registers its own (its scenes do), and one made inside another
// starts from that world's content root and loaders.
//
// The content root is the one set with SetContentRoot, else the environment
// variable FORMDASH_CONTENT_DIR, else the content/ folder of the source tree
// this was built from.
class Resources {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const ContentNode&)>;
    template <class T>
    using Builder = std::function<std::shared_ptr<T>()>;

    static void SetContentRoot(std::filesystem::path root);  // empty: back to the default
    static std::filesystem::path ContentRoot();
    static std::filesystem::path FileFor(const std::string& path);  // content root / (path + ".json")

    // How JSON content becomes a T: registered once per asset type by game
    // code. A loader reports bad content by throwing ContentError (the
    // ContentNode accessors do so by themselves).
    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        RegisterLoader<T>("", std::move(loader));
    }
    // A loader for the paths under one folder only ("Prefabs/Levels/"), for a
    // type whose files differ by folder; the longest matching prefix wins.
    template <class T>
    static void RegisterLoader(const std::string& pathPrefix, Loader<T> loader) {
        RegisterLoaderErased(typeid(T), pathPrefix, [loader = std::move(loader)](const ContentNode& node) {
            return std::static_pointer_cast<void>(loader(node));
        });
    }
    // An asset built in code under a path; built on its first load.
    template <class T>
    static void Register(const std::string& path, Builder<T> builder) {
        RegisterBuilderErased(typeid(T), path, [builder = std::move(builder)] {
            return std::static_pointer_cast<void>(builder());
        });
    }
    template <class T>
    static void Register(const std::string& path, std::shared_ptr<T> asset) {
        Register<T>(path, Builder<T>([asset] { return asset; }));
    }
    static void RegisterPrefab(const std::string& path, Prefab prefab);

    // The asset, or nullptr when there is none: a missing resource logs one
    // warning naming the path, broken content one error with file, line and
    // column. Callers decide what a missing asset means.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, false));
    }
    // Like Load, but broken content throws its ContentError (for tools and
    // checks that must stop at the first error). Missing still gives nullptr.
    template <class T>
    static std::shared_ptr<T> LoadChecked(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, true));
    }
    static const Prefab* LoadPrefab(const std::string& path);

    // The parsed file of a path without any loader; nullopt when there is no
    // such file. Throws ContentError when it is broken.
    static std::optional<ContentNode> ReadContent(const std::string& path);

    static void ClearCache();

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const ContentNode&)>;
    using ErasedBuilder = std::function<std::shared_ptr<void>()>;
    static void RegisterLoaderErased(std::type_index type, const std::string& pathPrefix,
                                     ErasedLoader loader);
    static void RegisterBuilderErased(std::type_index type, const std::string& path, ErasedBuilder builder);
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path, bool throwOnError);
};

}  // namespace Engine
