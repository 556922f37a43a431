// A form's two files: its model description (parts, variant, animation
// style), built into a world, and its statistics (speeds, capsule, sounds).
#include <memory>

#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/ContentError.h"
#include "engine/resources/ContentNode.h"
#include "game/race/FormModelBuilder.h"
#include "game/race/ModelDataSO.h"
#include "game/race/RaceContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static makes the first input silence the log; later inputs skip the call.
    static const bool quiet = (Fuzz::Quiet(), true);
    (void)quiet;
    std::shared_ptr<const Engine::ContentDocument> document;
    try {
        document = Engine::ContentDocument::Parse(Fuzz::Text(data, size), "fuzz.json");
    } catch (const Engine::ContentError&) {
        return 0;
    }
    ModelDataPtr stats;
    try {
        // Statistics and description come from the same root but are read apart: when the
        // statistics are refused, default ones take their place, so the description is still read
        // and built.
        stats = RaceContent::ReadModelData(document->Root());
    } catch (const Engine::ContentError&) {
        stats = std::make_shared<ModelDataSO>();
    }
    try {
        const ModelDescription description = ModelDescription::Read(document->Root());
        // The world is local to the try block, so each input that gets this far builds in a new
        // one, and it is destroyed even when Fill throws. Reading the description first means a
        // refused one costs no world.
        Engine::World world(std::make_shared<Engine::SteppedClock>());
        Engine::GameObject* root = Engine::GameObject::Create("Form");
        FormModelBuilder::Fill(*root, description, stats);
        world.Tick();
    } catch (const Engine::ContentError&) {
    }
    return 0;
}
