#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace QuillmoorSDK {

// MD5 (RFC 1321) of a byte string, for builds without OpenSSL (the browser).
// Only hashes device identifiers; never use it for security.
std::array<uint8_t, 16> Md5(std::string_view bytes);

}  // namespace QuillmoorSDK
