#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class Sprite;
class Text;
}  // namespace Engine

// One finishing place on the results: the racer's name and flag.
class PlayerRankInfo : public Engine::Component {
public:
    Engine::Ref<Engine::Text> _name;
    Engine::Ref<Engine::Image> _flag;

    // Without a flag the slot is the player's ("You", centred); with one it
    // shows the flag and the name beside it.
    void SetPlayerInfo(const std::string& name, std::shared_ptr<Engine::Sprite> flag);
};
