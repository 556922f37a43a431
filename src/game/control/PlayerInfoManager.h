#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/resources/ContentNode.h"
#include "engine/ui/Sprite.h"

class PlayerController;

// A bot's name as its name tag shows it.
struct PlayerInfo {
    std::string Name;
    std::string Nation;
};

// The bots of one country: its flag and the names they may carry. Read from
// "BotData/<country code>".
class BotDataSO {
public:
    static constexpr int FLAG_WIDTH = 96;  // pixels of the generated flag picture
    static constexpr int FLAG_HEIGHT = 64;

    const Engine::SpritePtr& Flag() const { return _flag; }
    const std::vector<PlayerInfo>& ListBot() const { return _listBot; }
    // A uniformly chosen entry of the list.
    PlayerInfo GetBotInfo() const;

    static std::shared_ptr<BotDataSO> Read(const Engine::ContentNode& root);
    static void Register();  // installs the reader with the resources

    Engine::SpritePtr _flag;
    std::vector<PlayerInfo> _listBot;
};

// Gives every bot a name and a flag from a different country at each load.
class PlayerInfoManager : public Engine::Component {
public:
    static constexpr std::array<const char*, 17> COUNTRIES = {"CAM", "CAN", "CHN", "ENG", "FRA", "GER",
                                                              "IDN", "IND", "ISL", "ITA", "JPN", "MAS",
                                                              "MEX", "RUS", "THA", "USA", "VIE"};

    // ---- Set in the scene: the bots (at most one per country).
    std::vector<Engine::Ref<PlayerController>> _players;

    void GeneratePlayerInfo();
};
