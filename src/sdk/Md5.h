#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace QuillmoorSDK {

// MD5 (RFC 1321) of a byte string: the consent's hash of the device
// identifier, the same on every build without linking a crypto library for
// it (on the desktop that library alone held 3 MB of the window's memory).
// Only hashes device identifiers; never use it for security.
std::array<uint8_t, 16> Md5(std::string_view bytes);

}  // namespace QuillmoorSDK
