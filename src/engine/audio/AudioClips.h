#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

// The game's clips by name, synthesised from their recipes under the content
// root's sounds/ folder ("click" is sounds/click.json) on first use and kept.
class AudioClips {
public:
    // The clip, or null: a missing recipe logs one warning naming the path,
    // a broken one an error with file, line and column; asking again returns
    // null without logging again.
    static AudioClipPtr Get(const std::string& name);
    // The names of every recipe in the sounds folder, sorted.
    static std::vector<std::string> Names();
    // Synthesises every recipe up front (at start-up); returns how many made a clip.
    static int LoadAll();
    static void Clear();
};

}  // namespace Engine
