/*
 * Turns text into MD5 hex digits and derives the upper-case device hash from them.
 */
#include "sdk/Utility.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/platform/Platform.h"
#include "sdk/Md5.h"

namespace QuillmoorSDK {

std::string Utility::Md5Sum(const std::string& text) {
    std::string hex;
    // Room for two digits and the terminating zero; the padding in the format turns byte 10 into
    // "0a".
    char two[3];
    for (const uint8_t byte : Md5(text)) {
        std::snprintf(two, sizeof two, "%02x", byte);
        hex += two;
    }
    return hex;
}

std::string Utility::HashedDeviceId() {
    std::string hash = Md5Sum(Engine::Platform::Get().deviceUniqueIdentifier());
    std::transform(hash.begin(), hash.end(), hash.begin(), [](unsigned char c) { return std::toupper(c); });
    return hash;
}

}  // namespace QuillmoorSDK
