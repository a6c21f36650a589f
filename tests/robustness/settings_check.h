// What a saved settings record must always be: JSON, a record, with every field the game
// reads present and of its type, and `levelData` present.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

// Empty when the file is sound, else what is wrong with it.
inline std::string settingsProblem(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot be opened";
  std::stringstream text;
  text << in.rdbuf();
  if (text.str().empty()) return "is empty";
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded()) return "is not JSON: " + text.str().substr(0, 200);
  if (!j.is_object()) return "is not a record";
  auto need = [&j](const char* name, bool ok) -> std::string {
    if (!j.contains(name)) return std::string(name) + " is missing";
    return ok ? "" : std::string(name) + " has the wrong type";
  };
  for (const std::string& p :
       {need("soundOn", j.contains("soundOn") && j["soundOn"].is_boolean()),
        need("lastLevelOpened", j.contains("lastLevelOpened") && j["lastLevelOpened"].is_number_integer()),
        need("levelData", true),  // no screen reads it: kept as the file had it
        need("latesthighlight", j.contains("latesthighlight") && j["latesthighlight"].is_string()),
        need("ratedUsOnAppStore", j.contains("ratedUsOnAppStore") && j["ratedUsOnAppStore"].is_string()),
        need("ratedUsCount", j.contains("ratedUsCount") && j["ratedUsCount"].is_number_integer())}) {
    if (!p.empty()) return p;
  }
  return "";
}

}  // namespace testsupport
