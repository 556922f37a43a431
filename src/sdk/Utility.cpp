#include "sdk/Utility.h"

#ifdef FORMDASH_WEB
#include "sdk/Md5.h"
#else
#include <openssl/evp.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/platform/Platform.h"

namespace QuillmoorSDK {

std::string Utility::Md5Sum(const std::string& text) {
#ifdef FORMDASH_WEB
    const auto digest = Md5(text);
    const unsigned int length = digest.size();
#else
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
#endif
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    if (hex.size() < 32) hex.insert(0, 32 - hex.size(), '0');
    return hex;
}

std::string Utility::HashedDeviceId() {
    std::string hash = Md5Sum(Engine::Platform::Get().deviceUniqueIdentifier());
    std::transform(hash.begin(), hash.end(), hash.begin(), [](unsigned char c) { return std::toupper(c); });
    return hash;
}

}  // namespace QuillmoorSDK
