// Fuzz target: the settings loader. Whatever bytes the file holds, loading gives either
// "damaged" or a record that, once repaired, has every field the game reads with its type; so
// does the field-by-field reading of a record too large or too deep to be read whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/json_salvage.h"
#include "engine/json_store.h"
#include "shell/settings.h"

namespace {

void checkRepairs(nlohmann::json record) {
  game::GameSettings settings;
  settings.record = std::move(record);
  game::repairSettings(settings.record);
  // What the game reads must now be there, and the record must write back.
  if (settings.lastLevelOpened() < 1) std::abort();
  (void)settings.soundOn();
  (void)settings.ratedUsOnAppStore();
  (void)settings.ratedUsCount();
  (void)settings.record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!game::repairSettings(settings.record).empty()) std::abort();  // repaired once is enough
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::JsonStore::Loaded loaded = engine::JsonStore::parse(text);
  if (loaded.status == engine::JsonStore::Status::Ok) checkRepairs(std::move(loaded.value));

  // Small limits, so that short inputs reach every way a member is skipped.
  std::istringstream in(text);
  const engine::json_salvage::Limits limits{
      .maxValueBytes = 64, .maxKeptBytes = 256, .maxReadBytes = 4096, .maxDepth = 4};
  const engine::json_salvage::Salvaged salvaged = engine::json_salvage::salvageRecord(in, limits);
  if (!salvaged.value.is_object() || (!salvaged.record && !salvaged.value.empty())) std::abort();
  // Every text kept is valid UTF-8 now: a strict dump throws otherwise.
  (void)salvaged.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
  if (salvaged.record) checkRepairs(salvaged.value);
  return 0;
}
