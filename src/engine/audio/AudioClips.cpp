/*
 * Turns recipe files into clips on demand and keeps the results in one process-wide map. Get is
 * the only way in: LoadAll calls it for each name that Names finds on disk, so preloading and
 * first use share the same cache and the same logging.
 */
#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace Engine {

namespace {
constexpr const char* kFolder = "sounds";

// By recipe file, so a change of content root (tests do that) never serves
// a clip, or a remembered failure, from another root.
std::map<std::string, AudioClipPtr>& Cache() {
    static std::map<std::string, AudioClipPtr> cache;  // null: known to be missing or broken
    return cache;
}
}  // namespace

AudioClipPtr AudioClips::Get(const std::string& name) {
    auto& cache = Cache();
    const std::string path = std::string(kFolder) + "/" + name;
    const std::string key = Resources::FileFor(path).string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    AudioClipPtr clip;
    try {
        // Both failures leave the clip null and go on to be cached; an exception of another type
        // leaves the function with nothing cached.
        if (auto node = Resources::ReadContent(path))
            clip = SoundRecipe::Parse(*node, name).Synthesize();
        else
            Log::Warning("Sound '" + name + "': no recipe at " + Resources::FileFor(path).string());
    } catch (const ContentError& e) {
        Log::Error(std::string("Sound '") + name + "': " + e.what());
    }
    cache[key] = clip;
    return clip;
}

std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> names;
    std::error_code error;
    const auto folder = Resources::ContentRoot() / kFolder;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes the load order repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

int AudioClips::LoadAll() {
    int made = 0;
    for (const std::string& name : Names()) made += Get(name) != nullptr;
    return made;
}

// Clips still held elsewhere live on through their shared pointers.
void AudioClips::Clear() { Cache().clear(); }

}  // namespace Engine
