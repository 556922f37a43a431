#pragma once

#include <string>

namespace QuillmoorSDK {

// Device hashing shared by the consent and MREC managers.
class Utility {
public:
    // MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(const std::string& text);
    // The device identifier the ad and consent libraries expect for a test
    // device: the platform's device identifier, hashed and upper-cased.
    static std::string HashedDeviceId();
};

}  // namespace QuillmoorSDK
