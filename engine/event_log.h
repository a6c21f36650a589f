// The log of what the game did, one JSON object per line: every entry has "t" (milliseconds of
// the engine's clock) and "event", then the event's own fields in a fixed order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

using LogFields = nlohmann::ordered_json;

class EventLog {
 public:
  // Where lines go; none by default (the log is written only while a script runs).
  void writeTo(std::FILE* out) { out_ = out; }
  // Also hands every entry to `listener` (tests).
  void listen(std::function<void(const LogFields&)> listener) { listener_ = std::move(listener); }
  bool enabled() const { return out_ || listener_; }

  void emit(std::int64_t t, const std::string& event, const LogFields& fields = LogFields::object());

 private:
  std::FILE* out_ = nullptr;
  std::function<void(const LogFields&)> listener_;
};

}  // namespace engine
