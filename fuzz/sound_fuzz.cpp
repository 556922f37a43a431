// A sound recipe: read, then synthesised into a clip as the game does at start.
#include "FuzzSupport.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/ContentNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Fuzz::Quiet(), true);
    (void)quiet;
    try {
        auto document = Engine::ContentDocument::Parse(Fuzz::Text(data, size), "fuzz.json");
        Engine::SoundRecipe::Parse(document->Root(), "fuzz").Synthesize();
    } catch (const Engine::ContentError&) {
    }
    return 0;
}
