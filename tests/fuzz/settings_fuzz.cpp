// Fuzz target: the settings loader. Whatever bytes the file holds, loading gives either
// "damaged" or a record that, once repaired, has every field the game reads with its type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/json_store.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::JsonStore::Loaded loaded = engine::JsonStore::parse(text);
  if (loaded.status != engine::JsonStore::Status::Ok) return 0;
  game::GameSettings settings;
  settings.record = std::move(loaded.value);
  game::repairSettings(settings.record);
  // What the game reads must now be there, and the record must write back.
  if (settings.lastLevelOpened() < 1) std::abort();
  (void)settings.soundOn();
  (void)settings.ratedUsOnAppStore();
  (void)settings.ratedUsCount();
  (void)settings.record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!game::repairSettings(settings.record).empty()) std::abort();  // repaired once is enough
  return 0;
}
