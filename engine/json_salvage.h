// Reading what can still be read of a JSON file that the strict reading refuses: texts that are
// not valid UTF-8, numbers too large for a double, and records too large or nested too deep to
// be read whole. The store uses it so that one odd byte or one huge field never costs a player
// the rest of a saved record.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json_salvage {

// What mending changed in a text.
enum Mend : unsigned {
  kNothingMended = 0,
  kBadUtf8 = 1,        // an ill-formed UTF-8 sequence inside a string
  kLoneSurrogate = 2,  // a \u escape of half a surrogate pair
  kHugeNumber = 4,     // a number beyond the range of a double (1e400)
};
// The notes that say what was mended, one for each kind.
std::vector<std::string> describe(unsigned mended);

struct Mended {
  std::string text;
  unsigned mended = kNothingMended;
};
// The text with each ill-formed UTF-8 sequence inside a string and each lone surrogate escape
// replaced by U+FFFD, and each number too large for a double replaced by the largest double of
// its sign. Everything else, valid or not, is left as it is.
Mended mendText(std::string_view text);

// A strict parse with a depth limit. `depthAbove` counts the levels of the file that enclose
// this text (a record's member is one level down).
struct Parsed {
  enum class Outcome { Ok, TooDeep, Invalid } outcome = Outcome::Invalid;
  nlohmann::json value;
  std::string error;  // what the parser said, when Invalid
};
Parsed parseLimited(std::string_view text, int maxDepth, int depthAbove = 0);

struct Limits {
  std::uintmax_t maxValueBytes;  // one member's value (or name) longer than this is skipped
  std::uintmax_t maxKeptBytes;   // the members kept take no more than this in all
  std::uintmax_t maxReadBytes;   // reading stops here
  int maxDepth;                  // a member nested deeper than this is skipped
};

struct Salvaged {
  bool record = false;  // the text starts as a record: anything at all could be read
  nlohmann::json value = nlohmann::json::object();
  std::vector<std::string> notes;  // the members skipped, and where reading stopped
};
// Reads a record member by member, never holding more than the limits allow: a member that
// fits is mended, parsed and kept; one too long, too deep or unreadable is skipped and named in
// the notes. Reading stops at the first thing that cannot be followed (the end of a cut file).
Salvaged salvageRecord(std::istream& in, const Limits& limits);

}  // namespace engine::json_salvage
