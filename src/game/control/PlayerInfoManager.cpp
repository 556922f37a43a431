/*
 * Hands out bot identities. GeneratePlayerInfo shuffles the country codes, loads one country's
 * data per bot, and passes a random name with that country's flag to the racer. The "BotData/"
 * reader has to be registered before those loads.
 */
#include "game/control/PlayerInfoManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "game/foundation/Icons.h"
#include "game/foundation/Utils.h"
#include "game/race/PlayerController.h"

using namespace Engine;

PlayerInfo BotDataSO::GetBotInfo() const {
    // An empty list gives a blank entry instead of indexing out of range.
    if (_listBot.empty()) return {};
    return _listBot[static_cast<size_t>(Random::Range(0, static_cast<int>(_listBot.size())))];
}

std::shared_ptr<BotDataSO> BotDataSO::Read(const ContentNode& root) {
    auto data = std::make_shared<BotDataSO>();
    const std::string recipe = Icons::ReadRecipe(root["flag"]);
    data->_flag = std::make_shared<Sprite>("Flag", glm::vec2(FLAG_WIDTH, FLAG_HEIGHT));
    data->_flag->recipe = recipe;
    const ContentNode bots = root["bots"];
    // Guarantees that GetBotInfo has a name to pick from data read here.
    if (!bots.IsArray() || bots.size() == 0) bots.Fail("a country needs at least one bot name");
    for (const ContentNode& bot : bots.Elements())
        data->_listBot.push_back({bot.Get<std::string>("name"), bot.Optional("nation", "")});
    return data;
}

void BotDataSO::Register() { Resources::RegisterLoader<BotDataSO>("BotData/", &BotDataSO::Read); }

void PlayerInfoManager::GeneratePlayerInfo() {
    std::vector<std::string> countries(COUNTRIES.begin(), COUNTRIES.end());
    // Bot i takes shuffled entry i, so no two bots share a country. An unset bot or a country
    // without data is skipped, and the other pairings stay as they are.
    Utils::Shuffle(countries);
    for (size_t i = 0; i < _players.size() && i < countries.size(); ++i) {
        PlayerController* bot = _players[i].Get();
        if (!bot) continue;
        auto data = Resources::Load<BotDataSO>("BotData/" + countries[i]);
        if (!data) {
            Log::Warning("No bot data for country " + countries[i]);
            continue;
        }
        bot->SetPlayerInfo(data->GetBotInfo().Name, data->Flag());
    }
}
