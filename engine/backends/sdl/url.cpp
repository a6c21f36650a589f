/*
 * Turns a pop-up request into an ordered list of addresses to open, or a reason why there is none.
 * The request's kind picks the path: store kinds check the identifiers first, e-mail and SMS
 * percent-encode the request's text into a fixed scheme, and web pages are taken apart, checked
 * and rebuilt. Every path ends at one filter on the scheme, which is read back from the finished
 * address. The functions share no changing state, so they can be called in any order.
 */
#include "engine/backends/sdl/url.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine::url {

namespace {

// Entries must be in lower case, because allowedScheme lowers only its argument before comparing.
constexpr std::array<std::string_view, 5> kSchemes = {"https", "mailto", "sms", "market", "itms-apps"};

bool unreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// The cast matters: a char may be negative, and the cctype functions are undefined for negative
// values other than EOF.
bool hexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The result is a view into the caller's text, so it must not outlive it. Text of nothing but
// blanks comes back empty.
std::string_view trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Line breaks in a message body are CR LF, as mail and messaging expect them.
std::string crlf(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A line feed that already follows a carriage return gets no second one, so "a\r\nb" stays as
    // it is while "a\nb" becomes "a\r\nb".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// An Apple store identifier: digits, with or without the "id" in front.
std::string appleId(std::string_view id) {
  id = trim(id);
  // A bare "id" is too short to be stripped and then fails the digit test. "id12345" gives
  // "12345"; a mixed-case "Id12345" is refused.
  if (id.size() > 2 && (id.substr(0, 2) == "id" || id.substr(0, 2) == "ID")) id.remove_prefix(2);
  if (id.empty() || id.size() > 20) return {};
  if (!std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
  return std::string(id);
}

// An Android package name: dot-separated words of letters, digits and underscores.
std::string androidPackage(std::string_view name) {
  name = trim(name);
  if (name.empty() || name.size() > 255 || name.front() == '.' || name.back() == '.') return {};
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '.') {
      // Looking back one character stays in range because a leading dot was refused above. This
      // test catches an empty word, as in "com..game".
      if (name[i - 1] == '.') return {};
    } else if (!(std::isalnum(c) || c == '_')) {
      return {};
    }
  }
  return std::string(name);
}

std::string googleWebPage(const std::string& package) {
  return "https://play.google.com/store/apps/details?id=" + percentEncode(package);
}

std::string appleWebPage(const std::string& id, bool review) {
  return "https://apps.apple.com/app/id" + id + (review ? "?action=write-review" : "");
}

// Unusable identifiers come back empty from the checks, so each platform adds only addresses it
// can build. On phones the store app's address goes first and the web page second, as the
// fallback. The review flag changes only the Apple addresses.
Plan storePlan(const PopupRequest& p, Platform platform, bool review) {
  Plan plan;
  const std::string package = androidPackage(p.androidPackage);
  const std::string id = appleId(p.iosAppId);
  switch (platform) {
    case Platform::Android:
      if (!package.empty()) {
        plan.addresses = {"market://details?id=" + percentEncode(package), googleWebPage(package)};
      }
      break;
    case Platform::Ios:
      if (!id.empty()) {
        plan.addresses = {"itms-apps://itunes.apple.com/app/id" + id + (review ? "?action=write-review" : ""),
                          appleWebPage(id, review)};
      }
      break;
    // A desktop may list both stores' pages, Google's first.
    case Platform::Desktop:
      if (!package.empty()) plan.addresses.push_back(googleWebPage(package));
      if (!id.empty()) plan.addresses.push_back(appleWebPage(id, review));
      break;
  }
  if (plan.addresses.empty()) {
    plan.refused = std::string("no usable store identifier for ") + toString(platform) +
                   " (Android package \"" + p.androidPackage + "\", Apple id \"" + p.iosAppId + "\")";
  }
  return plan;
}

}  // namespace

// Works byte by byte, so a UTF-8 letter of two bytes becomes two groups: C3 A9 gives %C3%A9. A
// percent sign is encoded too unless kept, so text that is already encoded would be encoded twice.
std::string percentEncode(std::string_view text, std::string_view keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // A zero byte is encoded even when `keep` contains one, so the result never holds a raw zero
    // that would cut it short as a C string.
    if (unreserved(c) || (c != 0 && keep.find(ch) != std::string_view::npos)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool allowedScheme(std::string_view scheme) {
  return std::find(kSchemes.begin(), kSchemes.end(), lower(scheme)) != kSchemes.end();
}

// Only the syntax is judged here, not whether the scheme is allowed: "example.com:8080" yields
// "example.com".
std::string schemeOf(std::string_view address) {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  const std::string_view scheme = address.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
  for (const char c : scheme) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) || c == '+' || c == '-' || c == '.')) return {};
  }
  return lower(scheme);
}

std::variant<std::string, std::string> webAddress(std::string_view raw) {
  using Result = std::variant<std::string, std::string>;
  // Both alternatives are strings, so only the index tells them apart: 0 is the address, 1 the
  // reason.
  const auto refuse = [](std::string why) { return Result(std::in_place_index<1>, std::move(why)); };
  const std::string_view address = trim(raw);
  if (address.empty()) return refuse("no address");
  const std::string scheme = schemeOf(address);
  if (scheme != "https") {
    return refuse("only https pages are opened, not " + (scheme.empty() ? std::string("an address without a scheme")
                                                                        : "\"" + scheme + ":\""));
  }
  // Lowering the scheme keeps its length, so its size also fits the address as written, "HTTPS:"
  // included.
  std::string_view rest = address.substr(scheme.size() + 1);
  if (rest.substr(0, 2) != "//") return refuse("an https address starts with https://");
  rest.remove_prefix(2);
  // Browsers read a backslash as a slash in such addresses, which could move the end of the host.
  // It is refused anywhere, even in the query.
  if (rest.find('\\') != std::string_view::npos) return refuse("a backslash in the address");
  // Without a path, query or fragment the search finds nothing and the whole rest is the
  // authority. An "@" later in the path is therefore no reason to refuse.
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return refuse("a user name or password in the address");
  if (authority.empty() || authority.front() == ':') return refuse("no host in the address");
  for (const char c : authority) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) || c == '-' || c == '.' || c == ':' || c == '[' || c == ']')) {
      return refuse("the host has a character that cannot stand in a host name");
    }
  }
  std::string out = "https://" + std::string(authority);
  rest.remove_prefix(authority.size());
  // Reserved characters keep their meaning in the path and query; everything else that cannot
  // stand in an address is encoded, a quote included.
  static constexpr std::string_view kKeep = ":/?#[]@!$&()*+,;=";
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    // Only the percent sign is copied here; its two digits pass unchanged on the next turns. "%41"
    // stays, while "%zz" becomes "%25zz", as the percent sign is not among the kept characters.
    if (c == '%' && i + 2 < rest.size() && hexDigit(rest[i + 1]) && hexDigit(rest[i + 2])) {
      out += c;
    } else {
      out += percentEncode(std::string_view(&rest[i], 1), kKeep);
    }
  }
  return Result(std::in_place_index<0>, std::move(out));
}

Plan forPopup(const PopupRequest& p, Platform platform) {
  Plan plan;
  if (p.kind == "rating") {
    plan = storePlan(p, platform, /*review=*/true);
  } else if (p.kind == "store") {
    plan = storePlan(p, platform, /*review=*/false);
  } else if (p.kind == "email") {
    // A "?" or "&" inside the recipient is encoded, so it cannot begin or extend the query built
    // below.
    std::string address = "mailto:" + percentEncode(trim(p.url), "@");
    std::string query;
    if (!p.subject.empty()) query += "subject=" + percentEncode(crlf(p.subject));
    // The "&" is added only after a subject; a body alone follows the "?" directly.
    if (!p.body.empty()) query += (query.empty() ? "" : "&") + std::string("body=") + percentEncode(crlf(p.body));
    if (!query.empty()) address += "?" + query;
    plan.addresses = {address};
  } else if (p.kind == "sms") {
    // The plus sign is kept for numbers in international form.
    std::string address = "sms:" + percentEncode(trim(p.url), "+");
    // Apple's messaging takes the body after "&", everyone else after "?".
    if (!p.body.empty()) address += (platform == Platform::Ios ? "&body=" : "?body=") + percentEncode(crlf(p.body));
    plan.addresses = {address};
  } else if (p.kind == "web") {
    auto web = webAddress(p.url);
    if (auto* ok = std::get_if<0>(&web)) {
      plan.addresses = {*ok};
    } else {
      plan.refused = std::get<1>(web);
    }
  } else if (p.kind == "web-close") {
    // The page was opened in the browser: there is nothing of ours to close.
  } else {
    plan.refused = "unknown pop-up \"" + p.kind + "\"";
  }
  // Whatever was built, nothing but the game's own schemes leaves this function.
  std::erase_if(plan.addresses, [](const std::string& a) { return !allowedScheme(schemeOf(a)); });
  return plan;
}

}  // namespace engine::url
