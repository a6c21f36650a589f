// Pop-up addresses: texts from the settings are percent-encoded, only the game's schemes open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/url.h"

namespace {

using engine::Platform;
using engine::PopupRequest;
namespace url = engine::url;

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"Game Recommendation", "Game%20Recommendation"},
      {"a&b=c+d", "a%26b%3Dc%2Bd"},
      {"\"it's\"", "%22it%27s%22"},
      {"Café für 2 €", "Caf%C3%A9%20f%C3%BCr%202%20%E2%82%AC"},
      {"100% /?#[]@", "100%25%20%2F%3F%23%5B%5D%40"},
      {std::string("nul\0x", 5), "nul%00x"},
      {"line\r\nbreak", "line%0D%0Abreak"},
  };
  for (const Case& c : cases) EXPECT_EQ(url::percentEncode(c.in), c.out) << c.in;
}

struct PopupCase {
  const char* what;
  PopupRequest popup;
  Platform platform;
  std::vector<std::string> addresses;  // expected, in order; empty when refused
  bool refused;
};

PopupRequest popup(std::string kind, std::string address = {}, std::string subject = {},
                   std::string body = {}, std::string ios = {}, std::string android = {}) {
  PopupRequest p;
  p.kind = std::move(kind);
  p.url = std::move(address);
  p.subject = std::move(subject);
  p.body = std::move(body);
  p.iosAppId = std::move(ios);
  p.androidPackage = std::move(android);
  return p;
}

TEST(PopupAddress, BuildsEncodedAddressesForEachPlatform) {
  const std::string share = "Play \"Rooms\" & win: https://play.example/app?id=1&x=2 - café";
  const std::string shareEncoded =
      "Play%20%22Rooms%22%20%26%20win%3A%20https%3A%2F%2Fplay.example%2Fapp%3Fid%3D1%26x%3D2%20-%20caf%C3%A9";
  const std::vector<PopupCase> cases = {
      {"e-mail with subject and body", popup("email", "", "Game Recommendation", share), Platform::Desktop,
       {"mailto:?subject=Game%20Recommendation&body=" + shareEncoded}, false},
      {"e-mail line breaks are CR LF", popup("email", "", "", "one\ntwo"), Platform::Android,
       {"mailto:?body=one%0D%0Atwo"}, false},
      {"e-mail recipient cannot bring its own scheme", popup("email", "javascript:alert(1)"), Platform::Desktop,
       {"mailto:javascript%3Aalert%281%29"}, false},
      {"SMS on Android", popup("sms", "", "", share), Platform::Android, {"sms:?body=" + shareEncoded}, false},
      {"SMS on iOS", popup("sms", "", "", share), Platform::Ios, {"sms:&body=" + shareEncoded}, false},
      {"rating on Android: the store app, then its web page", popup("rating", "", "", "", "123456789", "com.example.rooms"),
       Platform::Android,
       {"market://details?id=com.example.rooms", "https://play.google.com/store/apps/details?id=com.example.rooms"},
       false},
      {"rating on iOS opens the review page", popup("rating", "", "", "", "123456789", "com.example.rooms"), Platform::Ios,
       {"itms-apps://itunes.apple.com/app/id123456789?action=write-review",
        "https://apps.apple.com/app/id123456789?action=write-review"},
       false},
      {"store page on iOS", popup("store", "", "", "", "id987", ""), Platform::Ios,
       {"itms-apps://itunes.apple.com/app/id987", "https://apps.apple.com/app/id987"}, false},
      {"store page on a desktop: the stores' web pages", popup("store", "", "", "", "42", "com.example.other"),
       Platform::Desktop,
       {"https://play.google.com/store/apps/details?id=com.example.other", "https://apps.apple.com/app/id42"}, false},
      {"a package name with a query in it", popup("rating", "", "", "", "", "com.example&id=evil"), Platform::Android, {},
       true},
      {"an Apple id that is not a number", popup("rating", "", "", "", "12a34", ""), Platform::Ios, {}, true},
      {"no identifiers at all", popup("store"), Platform::Desktop, {}, true},
      {"web page with a query", popup("web", "https://guide.example/rooms?level=1&lang=en"), Platform::Desktop,
       {"https://guide.example/rooms?level=1&lang=en"}, false},
      {"web page with spaces, quotes and letters beyond ASCII", popup("web", " https://guide.example/r\xC3\xA4ume/a b\"c'd \n"),
       Platform::Desktop, {"https://guide.example/r%C3%A4ume/a%20b%22c%27d"}, false},
      {"web page: a well-formed escape stays, a stray % is encoded", popup("web", "https://guide.example/a%20b/100%"),
       Platform::Desktop, {"https://guide.example/a%20b/100%25"}, false},
      {"web page with a port", popup("web", "https://guide.example:8443/x"), Platform::Desktop,
       {"https://guide.example:8443/x"}, false},
      {"closing the web page opens nothing", popup("web-close"), Platform::Desktop, {}, false},
      {"an unknown pop-up", popup("camera"), Platform::Desktop, {}, true},
  };
  for (const PopupCase& c : cases) {
    const url::Plan plan = url::forPopup(c.popup, c.platform);
    EXPECT_EQ(plan.addresses, c.addresses) << c.what;
    EXPECT_EQ(!plan.refused.empty(), c.refused) << c.what << ": " << plan.refused;
  }
}

TEST(PopupAddress, RefusesWebAddressesThatAreNotPlainHttps) {
  const std::vector<std::string> refused = {
      "javascript:alert(document.cookie)",
      "JavaScript:alert(1)",
      "file:///etc/passwd",
      "http://guide.example/",
      "data:text/html,<script>alert(1)</script>",
      "intent://scan/#Intent;scheme=zxing;end",
      "sms:+15550100",
      "https://user:secret@guide.example/",
      "https://guide.example@evil.example/",
      "https:guide.example/no-slashes",
      "https:///no-host",
      "https://guide.example\\@evil.example/",
      "https://gu ide.example/",
      "https://gu\xC3\xAF" "de.example/",
      "//guide.example/no-scheme",
      "",
      "   ",
  };
  for (const std::string& address : refused) {
    const url::Plan plan = url::forPopup(popup("web", address), Platform::Desktop);
    EXPECT_TRUE(plan.addresses.empty()) << address << " gave " << (plan.addresses.empty() ? "" : plan.addresses[0]);
    EXPECT_FALSE(plan.refused.empty()) << address;
  }
}

// The backend tries the addresses in order and never calls the system for a refused one.
TEST(PopupAddress, BackendOpensTheFirstAddressTheSystemTakes) {
  struct Case {
    const char* what;
    PopupRequest popup;
    Platform platform;
    bool scripted;
    bool storeAppMissing;
    std::vector<std::string> tried;
  };
  const PopupRequest rating = popup("rating", "", "", "", "1", "com.example.rooms");
  const std::vector<Case> cases = {
      {"store app there", rating, Platform::Android, false, false, {"market://details?id=com.example.rooms"}},
      {"no store app: its web page",
       rating,
       Platform::Android,
       false,
       true,
       {"market://details?id=com.example.rooms", "https://play.google.com/store/apps/details?id=com.example.rooms"}},
      {"refused address", popup("web", "file:///etc/passwd"), Platform::Desktop, false, false, {}},
      {"a script run opens nothing", rating, Platform::Android, true, false, {}},
  };
  for (const Case& c : cases) {
    engine::SdlBackend backend(c.platform, c.scripted);
    std::vector<std::string> tried;
    backend.setOpener([&](const std::string& address, std::string& error) {
      tried.push_back(address);
      if (c.storeAppMissing && address.rfind("market:", 0) == 0) {
        error = "no handler";
        return false;
      }
      return true;
    });
    testing::internal::CaptureStderr();
    backend.showPopup(c.popup);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tried, c.tried) << c.what;
    if (c.tried.empty()) {
      EXPECT_NE(err.find(c.popup.kind), std::string::npos) << c.what << ": " << err;
    }
  }
}

}  // namespace
