// Reading what can be read of odd JSON: bad bytes and lone surrogates become U+FFFD, numbers
// beyond a double the largest one, and a record too large or too deep keeps the members that fit.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/json_salvage.h"
#include "engine/json_store.h"

using namespace engine::json_salvage;
using engine::JsonStore;

TEST(JsonMend, ReplacesOnlyWhatCannotBeRead) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
    unsigned mended;
  };
  const Case cases[] = {
      {R"({"a":"\ud83d\ude00"})", R"({"a":"\ud83d\ude00"})", kNothingMended},  // a whole pair
      {R"({"a":"\ud83d"})", R"({"a":"\ufffd"})", kLoneSurrogate},
      {R"({"a":"\ude00x\uD83Dy"})", R"({"a":"\ufffdx\ufffdy"})", kLoneSurrogate},
      {R"({"a":"\\ud83d"})", R"({"a":"\\ud83d"})", kNothingMended},  // an escaped backslash, then text
      {"{\"a\":\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"}", "{\"a\":\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"}",
       kNothingMended},
      {"{\"a\":\"\xFF\xC0\x80\"}", "{\"a\":\"" + fffd + fffd + fffd + "\"}", kBadUtf8},  // overlong: byte by byte
      {"{\"a\":\"\xED\xA0\x80\"}", "{\"a\":\"" + fffd + fffd + fffd + "\"}", kBadUtf8},  // a surrogate in UTF-8
      {"{\"a\":\"\xE2\x82z\xF4\x90\"}", "{\"a\":\"" + fffd + "z" + fffd + fffd + "\"}", kBadUtf8},
      {"{\"a\":\"\xF0\x9F\x98", "{\"a\":\"" + fffd, kBadUtf8},  // cut inside a character
      {"{\"a\xFF\":1}", "{\"a" + fffd + "\":1}", kBadUtf8},        // in a name as well
      {R"({"a":1e400,"b":[-1E+999],"c":"1e400","d":1e308})",
       R"({"a":1.7976931348623157e308,"b":[-1.7976931348623157e308],"c":"1e400","d":1e308})", kHugeNumber},
      {"[1, tru, \"x\"", "[1, tru, \"x\"", kNothingMended},  // not ours to mend: left for the parser
  };
  for (const Case& c : cases) {
    const Mended m = mendText(c.in);
    EXPECT_EQ(m.text, c.out) << c.in;
    EXPECT_EQ(m.mended, c.mended) << c.in;
  }
}

namespace {

JsonStore::Loaded salvage(const std::string& text, std::uintmax_t maxRead = 1u << 30) {
  std::istringstream in(text);
  const Salvaged s = salvageRecord(in, {.maxValueBytes = 1000, .maxKeptBytes = 1500, .maxReadBytes = maxRead,
                                        .maxDepth = 8});
  JsonStore::Loaded out;
  out.status = s.record ? JsonStore::Status::Ok : JsonStore::Status::Damaged;
  out.value = s.value;
  out.mended = s.notes;
  return out;
}

bool mentions(const std::vector<std::string>& notes, const std::string& what) {
  for (const std::string& n : notes) {
    if (n.find(what) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

TEST(JsonSalvage, KeepsEveryMemberThatFitsAndNamesTheRest) {
  const std::string longText = "\"" + std::string(2000, 'x') + "\"";
  // The record is level 0, its members' lists 1 and down.
  const std::string deep = std::string(9, '[') + std::string(9, ']');
  const std::string fine = std::string(8, '[') + std::string(8, ']');
  const auto all = salvage(R"({ "a" : 1, "long": )" + longText + R"(, "deep": )" + deep + R"(, "ok": )" + fine +
                           R"(, "bad": tru, "s": "x\"}]", "n": null, "e": "\ud83d", "t": true })");
  ASSERT_EQ(all.status, JsonStore::Status::Ok);
  EXPECT_EQ(all.value, nlohmann::json::parse(R"({"a":1,"ok":[[[[[[[[]]]]]]]],"s":"x\"}]","n":null,"e":"\ufffd",
                                                 "t":true})"));
  EXPECT_TRUE(mentions(all.mended, "skipped \"long\" (too long)"));
  EXPECT_TRUE(mentions(all.mended, "skipped \"deep\" (nested more than 8 levels deep)"));
  EXPECT_TRUE(mentions(all.mended, "skipped \"bad\" (not valid JSON)"));
  EXPECT_TRUE(mentions(all.mended, "U+FFFD"));

  // The members kept stay within their room in all; the first ones are kept.
  const std::string half = "\"" + std::string(800, 'y') + "\"";
  const auto room = salvage("{\"a\":" + half + ",\"b\":" + half + ",\"c\":3}");
  EXPECT_EQ(room.value.size(), 2u);
  EXPECT_TRUE(room.value.contains("a") && room.value.contains("c"));
  EXPECT_TRUE(mentions(room.mended, "skipped \"b\" (no room left for it)"));

  // Reading stops where the record can no longer be followed, keeping what came before.
  const auto cut = salvage("{\"a\":1,\"b\":[1,2");
  EXPECT_EQ(cut.value, nlohmann::json::parse(R"({"a":1})"));
  EXPECT_TRUE(mentions(cut.mended, "breaks off inside a field"));
  const auto stopped = salvage("{\"a\":1,\"b\":" + longText + ",\"c\":2}", 500);
  EXPECT_EQ(stopped.value, nlohmann::json::parse(R"({"a":1})"));
  EXPECT_TRUE(mentions(stopped.mended, "nothing after the first 500 bytes was read"));
  EXPECT_TRUE(mentions(salvage("{\"a\":1} trailing").mended, "what follows the record was not read"));

  for (const char* notARecord : {"[{\"a\":1}]", "\"text\"", "", "  "}) {
    EXPECT_EQ(salvage(notARecord).status, JsonStore::Status::Damaged) << notARecord;
  }
}
