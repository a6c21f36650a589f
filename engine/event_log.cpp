/*
 * Builds one JSON object per event, only when a listener or an output file is set, and hands it to
 * the listener before writing it out.
 */
#include "engine/event_log.h"

namespace engine {

void EventLog::emit(std::int64_t t, const std::string& event, const LogFields& fields) {
  if (!enabled()) return;
  LogFields entry = LogFields::object();
  entry["t"] = t;
  entry["event"] = event;
  if (fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) entry[it.key()] = it.value();
  }
  if (listener_) listener_(entry);
  if (out_) {
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw.
    const std::string line =
        entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::fputs(line.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
  }
}

}  // namespace engine
