// Addresses for the system's pop-ups: the store pages, rating, e-mail, SMS and web pages.
// Every part that comes from the game's settings or texts is percent-encoded, and only the
// schemes the game needs are ever opened.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/backend.h"

namespace engine::url {

// Every byte but the unreserved characters of RFC 3986 (letters, digits, "-", ".", "_", "~")
// becomes %XX; bytes listed in `keep` stay as they are too.
std::string percentEncode(std::string_view text, std::string_view keep = {});

// The schemes the game opens: https, mailto, sms, market, itms-apps.
bool allowedScheme(std::string_view scheme);
// The scheme of an address in lower case ("" when it has none).
std::string schemeOf(std::string_view address);

// A web address from a setting: https only, no user name or password, a host; spaces, quotes,
// non-ASCII letters and other bytes that cannot stand in an address are percent-encoded (a
// well-formed %XX stays). The address, or why it is refused.
std::variant<std::string, std::string> webAddress(std::string_view address);

// What to open for a pop-up: the addresses to try in order (the next one when the system cannot
// open the one before, such as a phone without the store app), or why nothing can be opened.
// An empty list with no reason means there is nothing to open ("web-close").
struct Plan {
  std::vector<std::string> addresses;
  std::string refused;  // the reason, when the request cannot be turned into an address
};
Plan forPopup(const PopupRequest& popup, Platform platform);

}  // namespace engine::url
