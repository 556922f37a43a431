// A level template as the race director loads it: read, checked, then built
// into a world (segments, obstacles, marks and the finish).
#include <memory>

#include "FuzzSupport.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/ContentError.h"
#include "game/race/LevelBuilder.h"
#include "game/race/LevelTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Fuzz::Quiet(), true);
    (void)quiet;
    LevelTemplate level;
    try {
        level = LevelTemplate::Parse(Fuzz::Text(data, size), "fuzz.json", "Fuzz");
    } catch (const Engine::ContentError&) {
        return 0;
    }
    Engine::World world(std::make_shared<Engine::SteppedClock>());
    try {
        LevelBuilder::Build(level);
    } catch (const Engine::ContentError&) {
        return 0;
    }
    world.Tick();
    return 0;
}
