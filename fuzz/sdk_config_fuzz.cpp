// The player's own <data folder>/sdk_config.json, read over the shipped
// settings at every start.
#include "FuzzSupport.h"
#include "engine/resources/Resources.h"
#include "sdk/SDKSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Fuzz::Quiet(), true);
    (void)quiet;
    Fuzz::WriteFile(Fuzz::Scratch() / "sdk_config.json", data, size);
    QuillmoorSDK::SDKSettings::Load(Engine::Resources::ContentRoot().string(), Fuzz::Scratch().string());
    return 0;
}
