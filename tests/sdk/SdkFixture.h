#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/platform/TestPlatform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/resources/Resources.h"
#include "sdk/FirebaseManager.h"
#include "sdk/QM_GameHooks.h"
#include "sdk/SDKManager.h"
#include "sdk/SDKSettings.h"
#include "sdk/clients/EventLog.h"
#include "sdk/clients/LocalEventClients.h"
#include "sdk/clients/ServiceClients.h"
#include "sdk/clients/TestAdNetwork.h"

// A headless world with the local service clients: in-memory preferences and
// event log, a values file in a temporary folder, short service delays.
class SdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = std::make_shared<Engine::MemoryPreferenceStore>();
        platform = std::make_shared<Engine::TestPlatform>();
        tw = std::make_unique<TestWorld>();
        settings = QuillmoorSDK::SDKSettings::Load(Engine::Resources::ContentRoot().string(), "");
        settings.remoteValuesFile = (dir / "values.json").string();
        settings.remoteFetchDelaySeconds = 0.1;
        settings.adLoadDelaySeconds = 0.5;
        settings.interstitialSeconds = 3.0;
        settings.rewardedSeconds = 5.0;
        settings.appOpenSeconds = 2.0;
        Bind();
    }
    void TearDown() override { tw.reset(); }

    // The world's store, device, settings and clients, as a launch sets them up.
    void Bind() {
        Engine::PlayerPrefs::SetStore(prefs);
        Engine::Platform::Set(platform);
        InstallClients();
    }
    // Fresh clients from the current settings, as a new launch would have.
    void InstallClients() {
        QuillmoorSDK::SDKSettings::Set(settings);
        clients =
            QuillmoorSDK::ServiceClients::MakeLocal(settings, Engine::Resources::ContentRoot().string(), "");
        QuillmoorSDK::ServiceClients::Install(clients);
    }
    // A new launch: a new world and new clients over the same preference store.
    void Relaunch() {
        tw.reset();
        tw = std::make_unique<TestWorld>();
        Bind();
    }

    void WriteValues(const std::string& text) { std::ofstream(dir / "values.json") << text; }

    // The persistent service objects as the boot scene holds them.
    QuillmoorSDK::FirebaseManager* StartFirebase() {
        Engine::GameObject* go = Engine::GameObject::Create("Services");
        go->AddComponent<QuillmoorSDK::SDKManager>();
        auto* firebase = go->AddComponent<QuillmoorSDK::FirebaseManager>();
        Frame();
        return firebase;
    }

    void Frame(double dt = 1.0 / 60.0) { tw->Frame(dt); }
    void Run(double seconds, double dt = 1.0 / 60.0) { tw->Run(seconds, dt); }
    // Runs frames until `done` holds or `limit` seconds have passed; true when it held.
    template <class Pred>
    bool RunUntil(Pred done, double limit = 30.0, double dt = 1.0 / 60.0) {
        for (double t = 0; t < limit; t += dt) {
            if (done()) return true;
            Frame(dt);
        }
        return done();
    }

    std::vector<std::string> Events(const std::string& service) const {
        return clients.eventLog->Names(service);
    }
    QuillmoorSDK::TestAdNetwork& network() { return *clients.testAdNetwork; }
    QuillmoorSDK::LocalAnalyticsClient& analytics() {
        return static_cast<QuillmoorSDK::LocalAnalyticsClient&>(*clients.analytics);
    }

    TempDir dir;
    std::shared_ptr<Engine::MemoryPreferenceStore> prefs;
    std::shared_ptr<Engine::TestPlatform> platform;
    QuillmoorSDK::SDKSettings settings;
    QuillmoorSDK::ServiceClientSet clients;
    std::unique_ptr<TestWorld> tw;
};
