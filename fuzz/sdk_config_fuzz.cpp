// The player's own <data folder>/sdk_config.json, read over the shipped
// settings at every start. The shipped file is the same for every input, so
// it is read once; each input is read over a copy of it, as Load does.
#include "FuzzSupport.h"
#include "engine/resources/Resources.h"
#include "sdk/SDKSettings.h"

using QuillmoorSDK::SDKSettings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const SDKSettings shipped = SDKSettings::Load(Engine::Resources::ContentRoot().string(), "");
    const Engine::Log::Capture log;
    Fuzz::WriteFile(Fuzz::Scratch() / "sdk_config.json", data, size);
    SDKSettings::WithOverride(shipped, Fuzz::Scratch().string());
    return 0;
}
