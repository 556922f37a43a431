/*
 * Checks and makes the two kinds of text that the devices share: UUIDs and links fit to hand to a
 * browser. The functions keep no state, and the checks refuse bad input by returning false rather
 * than throwing.
 */
#include "engine/platform/internal/PlatformRules.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace Engine::PlatformRules {

namespace {
constexpr size_t kMaxUrlLength = 2048;
}  // namespace

// 32 hexadecimal digits in either case and four dashes. The version and variant digits are not
// checked.
bool IsUuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string NewUuid() {
    std::random_device entropy;
    uint8_t bytes[16];
    // Four 32-bit words fill the 16 bytes, lowest byte first: 0x04030201 gives 01 02 03 04.
    for (size_t i = 0; i < sizeof bytes; i += 4) {
        const uint32_t word = entropy();
        for (size_t b = 0; b < 4; ++b) bytes[i + b] = static_cast<uint8_t>(word >> (8 * b));
    }
    // The high half is overwritten and the low half stays random: 0xAB becomes 0x4B.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
    // 36 characters and the closing null.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

bool IsOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    size_t start;
    if (lower.rfind("http://", 0) == 0)
        start = 7;
    else if (lower.rfind("https://", 0) == 0)
        start = 8;
    else
        return false;
    const size_t hostEnd = url.find_first_of("/?#", start);
    if ((hostEnd == std::string_view::npos ? url.size() : hostEnd) == start) return false;  // no host
    // Only the characters a URL may hold; anything else must arrive
    // percent-encoded.
    constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=%";
    // A space, a double quote, a backslash or a line break anywhere refuses the whole link.
    return std::all_of(url.begin(), url.end(), [&](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || allowed.find(c) != std::string_view::npos;
    });
}

}  // namespace Engine::PlatformRules
