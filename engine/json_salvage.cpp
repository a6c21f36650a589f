/*
 * Recovers what it can from JSON that a strict parse refuses. mendText rewrites a text in one pass
 * and records each kind of change as a bit, which describe turns into notes. parseLimited parses
 * strictly and tells a text nested too deep from one that is invalid. salvageRecord joins them:
 * its Scanner cuts a top-level object into raw name and value texts under byte limits, and each
 * pair is then mended and parsed on its own, so a bad member costs only itself.
 */
#include "engine/json_salvage.h"

#include <cctype>
#include <cstdio>
#include <limits>

namespace engine::json_salvage {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
constexpr std::string_view kReplacementEscape = "\\ufffd";

// The code unit of a \uXXXX escape at `at` (the backslash), or -1.
long escapeAt(std::string_view text, std::size_t at) {
  // The size test must come first: mendText also asks about the position after an escape, which
  // may be the end of the text.
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  long unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const char c = text[i];
    if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
    // `c | 0x20` folds a letter to lower case, so 'D' and 'd' both give 13. For D83D the unit
    // grows 13, 216, 3459, 55357 (0xD83D).
    unit = unit * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return unit;
}

// The length of the well-formed UTF-8 sequence at `at`, or, as a negative number, the length of
// its longest ill-formed start (its "maximal subpart", which one U+FFFD replaces).
int utf8Sequence(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(at);
  int length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    // A stray continuation byte, 0xC0, 0xC1 and 0xF5 to 0xFF can start no sequence, so each is
    // ill-formed alone.
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    // A sequence cut off by the end of the text counts as one bad start: E2 82 at the end gives
    // -2.
    if (at + i >= text.size()) return -i;
    const unsigned b = byte(at + i);
    // The offending byte is not counted, so it is read again on its own. In E2 22 the result is -1
    // and the quote (22) still closes its string.
    if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return -i;
  }
  return length;
}

bool numberChar(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Whether a number token overflows a double. Only tokens with an exponent or many digits can.
bool overflows(std::string_view token) {
  // The largest double has 309 digits before the point, so a plain number under 300 characters
  // cannot overflow and needs no trial parse.
  if (token.find_first_of("eE") == std::string_view::npos && token.size() < 300) return false;
  try {
    return !nlohmann::json::parse(token).is_number();  // a number that parses is within range
  } catch (const nlohmann::json::out_of_range&) {  // "number overflow"
    return true;
  } catch (const nlohmann::json::exception&) {  // not a number at all: left for the parser to refuse
    return false;
  }
}

}  // namespace

std::vector<std::string> describe(unsigned mended) {
  std::vector<std::string> notes;
  if (mended & kBadUtf8) notes.push_back("texts that were not valid UTF-8 were read with U+FFFD in place of the bad bytes");
  if (mended & kLoneSurrogate) notes.push_back("escapes of half a character (\\ud800 to \\udfff alone) were read as U+FFFD");
  if (mended & kHugeNumber) notes.push_back("numbers too large for a double were read as the largest one");
  return notes;
}

// Walks the text once, with `inString` deciding which rules apply: numbers are mended only outside
// strings, bytes and escapes only inside them. The result can be longer than the input, since one
// bad byte becomes three.
Mended mendText(std::string_view text) {
  Mended out;
  out.text.reserve(text.size());
  bool inString = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (!inString) {
      if (c == '"') {
        inString = true;
      } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
        // Takes the whole run of number characters, well formed or not. Something like 1-2 does
        // not overflow, so it is copied for the parser to refuse.
        std::size_t end = i;
        while (end < text.size() && numberChar(text[end])) ++end;
        const std::string_view token = text.substr(i, end - i);
        if (overflows(token)) {
          out.text += c == '-' ? "-1.7976931348623157e308" : "1.7976931348623157e308";
          out.mended |= kHugeNumber;
        } else {
          out.text += token;
        }
        i = end;
        continue;
      }
      out.text.push_back(c);
      ++i;
      continue;
    }
    if (c == '"') {
      inString = false;
    } else if (c == '\\') {
      const long unit = escapeAt(text, i);
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        const long next = escapeAt(text, i + 6);
        if (next >= 0xDC00 && next <= 0xDFFF) {  // a whole pair
          out.text += text.substr(i, 12);
          i += 12;
        } else {
          out.text += kReplacementEscape;
          out.mended |= kLoneSurrogate;
          i += 6;
        }
        continue;
      }
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        out.text += kReplacementEscape;
        out.mended |= kLoneSurrogate;
        i += 6;
        continue;
      }
      // Any other escape is copied whole (an unknown one stays for the parser to refuse).
      const std::size_t length = unit >= 0 ? 6 : std::min<std::size_t>(2, text.size() - i);
      // Copying the backslash together with the character after it keeps an escaped quote from
      // ending the string. A backslash that is the last character is copied alone.
      out.text += text.substr(i, length);
      i += length;
      continue;
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      const int length = utf8Sequence(text, i);
      if (length > 0) {
        out.text += text.substr(i, static_cast<std::size_t>(length));
        i += static_cast<std::size_t>(length);
      } else {
        out.text += kReplacement;
        out.mended |= kBadUtf8;
        // The negative length is at least one byte, so the loop always moves on.
        i += static_cast<std::size_t>(-length);
      }
      continue;
    }
    out.text.push_back(c);
    ++i;
  }
  return out;
}

Parsed parseLimited(std::string_view text, int maxDepth, int depthAbove) {
  Parsed out;
  bool tooDeep = false;
  // The parser reports depth 0 for the outermost value, so with `depthAbove` 1 a member parsed
  // alone gets the same verdict as inside its record. Once the limit is passed, returning false
  // makes the parser discard values instead of storing them.
  auto guard = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth + depthAbove > maxDepth) tooDeep = true;
    return !tooDeep;
  };
  try {
    out.value = nlohmann::json::parse(text, guard, /*allow_exceptions=*/true);
    out.outcome = tooDeep ? Parsed::Outcome::TooDeep : Parsed::Outcome::Ok;
  } catch (const nlohmann::json::exception& e) {
    // Too deep wins over a syntax error found later in the text, so that the caller still tries to
    // read the record member by member.
    out.outcome = tooDeep ? Parsed::Outcome::TooDeep : Parsed::Outcome::Invalid;
    out.error = e.what();
  }
  if (out.outcome != Parsed::Outcome::Ok) out.value = nullptr;
  return out;
}

namespace {

// Reads a stream byte by byte, up to a limit, and takes JSON values off it as text without
// parsing them: strings, bracketed values (however deep: only a count is kept) and the plain
// words between (numbers, true, false, null).
class Scanner {
 public:
  // Reads the stream's buffer directly, so the stream must outlive the scanner and its state flags
  // say nothing about the end of input.
  Scanner(std::istream& in, std::uintmax_t limit) : in_(*in.rdbuf()), limit_(limit) {}

  // The byte limit looks like the end of the input to every reader here; limitReached() tells the
  // two apart.
  int peek() { return read_ >= limit_ ? EOF : in_.sgetc(); }
  int get() {
    const int c = peek();
    if (c != EOF) {
      in_.sbumpc();
      ++read_;
    }
    return c;
  }
  void skipSpace() {
    for (int c = peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = peek()) get();
  }
  bool limitReached() const { return read_ >= limit_; }

  struct Value {
    std::string text;    // its first `cap` bytes
    bool whole = true;   // no longer than `cap`
    bool ended = false;  // its end was found
  };
  // Consumes the value to its end even past `cap`, so the scanner stands right behind it and the
  // next member can still be read. Bracket kinds are not matched: [} counts as closed here and is
  // refused by the parser later.
  Value value(std::uintmax_t cap) {
    Value v;
    std::uintmax_t taken = 0;
    std::uintmax_t depth = 0;
    bool inString = false, escaped = false;
    for (;;) {
      const int c = peek();
      if (c == EOF) return v;
      // The ending character stays unread: after 12, the caller still finds the comma.
      if (!inString && depth == 0 && taken > 0 && wordEnds(c)) break;  // after a plain word
      // No value at all, as in "a":, so nothing is consumed and `ended` stays false.
      if (!inString && depth == 0 && taken == 0 && (c == ',' || c == ':' || c == '}' || c == ']')) return v;
      get();
      ++taken;
      if (v.text.size() < cap) {
        v.text.push_back(static_cast<char>(c));
      } else {
        v.whole = false;
      }
      if (inString) {
        if (escaped) {
          escaped = false;
        } else if (c == '\\') {
          escaped = true;
        } else if (c == '"') {
          inString = false;
          if (depth == 0) break;
        }
      } else if (c == '"') {
        inString = true;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        if (depth == 0) return v;
        if (--depth == 0) break;
      }
    }
    v.ended = true;
    return v;
  }

 private:
  static bool wordEnds(int c) {
    return c == ',' || c == ':' || c == '}' || c == ']' || c == '{' || c == '[' || c == '"' || c == ' ' ||
           c == '\t' || c == '\n' || c == '\r';
  }

  std::streambuf& in_;
  std::uintmax_t limit_;
  std::uintmax_t read_ = 0;
};

std::string shortName(const std::string& name) {
  if (name.size() <= 40) return "\"" + name + "\"";
  return "\"" + name.substr(0, 40) + "...\"";
}

}  // namespace

Salvaged salvageRecord(std::istream& in, const Limits& limits) {
  Salvaged out;
  Scanner scan(in, limits.maxReadBytes);
  unsigned mended = kNothingMended;
  std::uintmax_t kept = 0;
  // Appends the closing notes, so it runs once, as the last step. If the byte limit was reached,
  // that replaces the reason given, because the break is then the limit's doing and not the
  // file's.
  auto finish = [&](const char* stop) {
    if (stop) {
      out.notes.push_back(scan.limitReached() ? "nothing after the first " + std::to_string(limits.maxReadBytes) +
                                                    " bytes was read"
                                              : std::string(stop));
    }
    for (std::string& note : describe(mended)) out.notes.push_back(std::move(note));
    return out;
  };

  scan.skipSpace();
  if (scan.get() != '{') return out;
  out.record = true;
  scan.skipSpace();
  if (scan.peek() == '}') {
    scan.get();
  } else {
    for (;;) {
      scan.skipSpace();
      // A trailing comma also ends here: {"a":1,} keeps a and adds this note.
      if (scan.peek() != '"') return finish("the record breaks off before a field name");
      const Scanner::Value key = scan.value(limits.maxValueBytes);
      scan.skipSpace();
      if (!key.ended || scan.get() != ':') return finish("the record breaks off after a field name");
      scan.skipSpace();
      // The value is scanned before the name is judged, so that skipping the member leaves the
      // scanner at the comma or brace after it.
      const Scanner::Value value = scan.value(limits.maxValueBytes);
      if (!value.ended) return finish("the record breaks off inside a field");

      const Mended keyText = mendText(key.text);
      const Parsed name = key.whole ? parseLimited(keyText.text, limits.maxDepth) : Parsed{};
      std::string skipped;
      if (!key.whole) {
        skipped = "a field whose name is too long";
      } else if (name.outcome != Parsed::Outcome::Ok || !name.value.is_string()) {
        skipped = "a field whose name cannot be read";
      } else if (!value.whole) {
        skipped = shortName(name.value.get<std::string>()) + " (too long)";
      } else if (kept + key.text.size() + value.text.size() > limits.maxKeptBytes) {
        // Counts the raw bytes of names and values, before mending. With a limit of 1048576 and
        // 1000000 kept, a member of 50000 bytes is skipped, while a later one of 40000 still fits.
        skipped = shortName(name.value.get<std::string>()) + " (no room left for it)";
      } else {
        const Mended valueText = mendText(value.text);
        const Parsed parsed = parseLimited(valueText.text, limits.maxDepth, 1);
        if (parsed.outcome == Parsed::Outcome::Ok) {
          // A repeated name replaces the earlier value, though the bytes of both stay counted in
          // `kept`.
          out.value[name.value.get<std::string>()] = parsed.value;
          kept += key.text.size() + value.text.size();
          // Merged only for a member that is kept, so the notes do not report mending in one that
          // was skipped.
          mended |= keyText.mended | valueText.mended;
        } else {
          skipped = shortName(name.value.get<std::string>()) +
                    (parsed.outcome == Parsed::Outcome::TooDeep
                         ? " (nested more than " + std::to_string(limits.maxDepth) + " levels deep)"
                         : " (not valid JSON)");
        }
      }
      if (!skipped.empty()) out.notes.push_back("skipped " + skipped);

      scan.skipSpace();
      const int next = scan.get();
      if (next == '}') break;
      if (next != ',') return finish("the record breaks off after a field");
    }
  }
  scan.skipSpace();
  if (scan.peek() != EOF) return finish("what follows the record was not read");
  return finish(nullptr);
}

}  // namespace engine::json_salvage
