#pragma once

#include <string>
#include <string_view>

// Rules every device implementation shares.
namespace Engine::PlatformRules {

// An http or https link with a host, made only of the characters a URL may
// hold (anything else must come percent-encoded), at most 2048 long.
bool IsOpenableUrl(std::string_view url);
// A random (version 4) UUID in lower-case hexadecimal.
std::string NewUuid();
bool IsUuid(std::string_view text);

}  // namespace Engine::PlatformRules
