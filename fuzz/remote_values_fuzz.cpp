// A remote values file through the whole fetch: the local client reads it,
// the manager checks each listed key's type and range and stores it, and the
// game's typed reads see the result.
#include <memory>

#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "sdk/FirebaseManager.h"
#include "sdk/QM_Data.h"
#include "sdk/SDKManager.h"
#include "sdk/SDKSettings.h"
#include "sdk/clients/ServiceClients.h"

using namespace QuillmoorSDK;

namespace {

struct Services {
    std::shared_ptr<Engine::SteppedClock> clock = std::make_shared<Engine::SteppedClock>();
    std::unique_ptr<Engine::World> world;
    ServiceClientSet clients;
    FirebaseManager* firebase = nullptr;
    bool fetched = false;

    Services() {
        Fuzz::Quiet();
        world = std::make_unique<Engine::World>(clock);  // a fresh player on a test device
        const std::string root = Engine::Resources::ContentRoot().string();
        SDKSettings settings = SDKSettings::Load(root, "");
        settings.remoteValuesFile = (Fuzz::Scratch() / "values.json").string();
        settings.remoteFetchDelaySeconds = 0.0;
        SDKSettings::Set(settings);
        clients = ServiceClients::MakeLocal(settings, root, "");
        ServiceClients::Install(clients);
        Engine::GameObject* go = Engine::GameObject::Create("Services");
        go->AddComponent<SDKManager>();
        firebase = go->AddComponent<FirebaseManager>();
        FirebaseManager::OnRemoteConfigFetched->Add([this](bool) { fetched = true; });
        Run();  // the start-up fetch of an empty file
    }
    void Run() {
        for (int frame = 0; frame < 600 && !fetched; ++frame) {
            clock->Advance(1.0 / 60.0);
            world->Tick();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Services services;
    Fuzz::WriteFile(Fuzz::Scratch() / "values.json", data, size);
    services.fetched = false;
    services.firebase->FetchDataAsync();
    services.Run();
    for (const RemoteConfigData& entry : services.firebase->RemoteConfig()->Data()) {
        QM_Data::GetIntData(entry.VariableName);
        QM_Data::GetBoolData(entry.VariableName);
        QM_Data::GetStringData(entry.VariableName);
    }
    return 0;
}
