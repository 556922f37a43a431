// The game's own MD5 gives OpenSSL's digests, across the padding boundaries
// of a 64-byte block.
#include <gtest/gtest.h>

#include <cstdio>

#include <openssl/evp.h>

#include "sdk/Md5.h"
#include "sdk/Utility.h"

using QuillmoorSDK::Md5;
using QuillmoorSDK::Utility;

namespace {
// The reference digest. The buffer has OpenSSL's maximum size, so the loop goes by the returned
// length, which is 16 for MD5 and gives 32 digits.
std::string OpenSslMd5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

// The two-digit format keeps leading zeros: byte 10 becomes "0a", not "a".
std::string Hex(const std::array<uint8_t, 16>& digest) {
    std::string hex;
    char two[3];
    for (uint8_t byte : digest) {
        std::snprintf(two, sizeof two, "%02x", byte);
        hex += two;
    }
    return hex;
}
}  // namespace

TEST(Md5, MatchesOpenSslForEveryLengthAroundTheBlockBoundaries) {
    std::string text;
    // At 55 bytes the padding and the 8-byte length still fit in the block; at 56 they need
    // another one. The range crosses that edge again at 119/120 and 183/184.
    for (int length = 0; length <= 200; ++length) {
        EXPECT_EQ(Hex(Md5(text)), OpenSslMd5(text)) << "length " << length;
        EXPECT_EQ(Utility::Md5Sum(text), OpenSslMd5(text)) << "length " << length;
        text.push_back(static_cast<char>(length * 37 + 11));  // every byte value, high bit included
    }
    // A fixed, well-known digest, independent of the library compared with above.
    EXPECT_EQ(Hex(Md5("The quick brown fox jumps over the lazy dog")), "9e107d9d372bb6826bd81d3542a419d6");
}
