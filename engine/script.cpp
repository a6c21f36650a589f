#include "engine/script.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>
#include <string_view>
#include <vector>

namespace engine {

namespace {

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Whether `text` is a plain decimal number: an optional minus, digits with an optional point
// (one digit at least, before or after it), and an optional exponent. No spaces, no "inf" or
// "nan", no hexadecimal.
bool decimalNumber(std::string_view text) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i - from;
  };
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == text.size();
}

// A number of a script line, with one "+" allowed in front. The conversion is the stream's
// under the classic locale: correctly rounded, with "." as the point whatever locale the program
// runs in, on every platform we build for. A number too large or too small for a double (beyond
// 1.8e308, or so close to 0 that it would read as 0) is refused.
std::optional<double> number(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (!decimalNumber(text)) return std::nullopt;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double v = 0;
  if (!(in >> v) || in.peek() != std::char_traits<char>::eof() || !std::isfinite(v)) return std::nullopt;
  const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
  if (v == 0 && mantissa.find_first_of("123456789") != std::string_view::npos) return std::nullopt;
  return v;
}

// At most the first `limit` characters of `text` (whole UTF-8 sequences), marked when cut: a bad
// line may be megabytes long, and the log and standard error quote only its start.
std::string excerpt(const std::string& text, std::size_t limit) {
  std::size_t end = 0;
  for (std::size_t chars = 0; end < text.size() && chars < limit; ++chars) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  if (end >= text.size()) return text;
  return text.substr(0, end) + "... (" + std::to_string(text.size()) + " bytes in all)";
}

// A word of the line quoted in a reason: commands and numbers are short, so this is plenty.
std::string quoted(const std::string& word) {
  std::string out = "\"";
  out += excerpt(word, 40);
  out += '"';
  return out;
}

// How much of a bad line its error quotes.
constexpr std::size_t kQuotedLineChars = 200;

// Every character that the word splitting below treats as a blank.
constexpr const char* kBlanks = " \t\r\n\v\f";

std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(kBlanks);
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(kBlanks);
  return s.substr(a, b - a + 1);
}

}  // namespace

ParsedLine parseScriptLine(const std::string& raw) {
  const std::string line = trim(raw);
  if (line.empty() || line[0] == '#') return std::monostate{};
  const std::vector<std::string> w = words(line);
  if (w.empty()) return std::monostate{};
  const std::string& name = w[0];
  using K = ScriptCommand::Kind;
  ScriptCommand c;

  auto numbers = [&](std::size_t count, std::vector<double>& out) -> std::optional<std::string> {
    if (w.size() != count + 1) {
      return name + " takes " + std::to_string(count) + (count == 1 ? " number" : " numbers");
    }
    for (std::size_t i = 1; i <= count; ++i) {
      auto v = number(w[i]);
      if (!v) return quoted(w[i]) + " is not a number";
      out.push_back(*v);
    }
    return std::nullopt;
  };
  auto noArgs = [&]() -> std::optional<std::string> {
    if (w.size() != 1) return name + " takes nothing after it";
    return std::nullopt;
  };

  std::vector<double> n;
  std::optional<std::string> bad;
  if (name == "tap" || name == "press" || name == "move" || name == "release") {
    bad = numbers(2, n);
    c.kind = name == "tap" ? K::Tap : name == "press" ? K::Press : name == "move" ? K::Move : K::Release;
    if (!bad) c.a = {n[0], n[1]};
  } else if (name == "drag") {
    bad = numbers(4, n);
    c.kind = K::Drag;
    if (!bad) {
      c.a = {n[0], n[1]};
      c.b = {n[2], n[3]};
    }
  } else if (name == "back") {
    bad = noArgs();
    c.kind = K::Back;
  } else if (name == "answer") {
    bad = numbers(1, n);
    c.kind = K::Answer;
    if (!bad) {
      if (n[0] != std::floor(n[0]) || n[0] < 1 || n[0] > 1000) {
        bad = "answer takes a button number counted from 1";
      } else {
        c.button = static_cast<int>(n[0]);
      }
    }
  } else if (name == "dismiss") {
    bad = noArgs();
    c.kind = K::Dismiss;
  } else if (name == "wait") {
    bad = numbers(1, n);
    c.kind = K::Wait;
    if (!bad) {
      if (n[0] < 0 || n[0] > 24.0 * 3600 * 1000) bad = "wait takes milliseconds from 0 to a day";
      else c.ms = n[0];
    }
  } else if (name == "state") {
    bad = noArgs();
    c.kind = K::State;
  } else if (name == "shot") {
    c.kind = K::Shot;
    c.file = trim(line.substr(4));
    if (c.file.empty()) bad = "shot takes a file name";
  } else if (name == "quit") {
    bad = noArgs();
    c.kind = K::Quit;
  } else {
    bad = "unknown command " + quoted(name);
  }
  if (bad) return ScriptError{*bad};
  return c;
}

bool ScriptRunner::onScreen(Point content) const {
  const Screen& s = host_.engine().screen();
  const Point d = s.toDevice(content);
  const double eps = 1e-6;
  return d.x >= -eps && d.y >= -eps && d.x <= s.pixelWidth() + eps && d.y <= s.pixelHeight() + eps;
}

int ScriptRunner::dragSteps(Point from, Point to) {
  const double dist = std::hypot(to.x - from.x, to.y - from.y);
  return static_cast<int>(std::ceil(dist / kDragStepUnits - 1e-9));
}

void ScriptRunner::touch(TouchPhase phase, Point content, bool mayTap) {
  Engine& e = host_.engine();
  e.touchAtPixel(phase, e.screen().toDevice(content), 0, mayTap);
}

std::optional<std::string> ScriptRunner::execute(const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  Engine& e = host_.engine();
  const bool touchCommand = c.kind == K::Tap || c.kind == K::Press || c.kind == K::Move ||
                            c.kind == K::Release || c.kind == K::Drag;
  if (touchCommand) {
    if (!onScreen(c.a) || (c.kind == K::Drag && !onScreen(c.b))) return "the point is off the screen";
    const bool needsFinger = c.kind == K::Move || c.kind == K::Release;
    if (needsFinger != fingerDown_) {
      // As on the phone, where the game follows the first finger alone: a second finger, or a
      // move or lift with no finger down, reaches nothing. Its time still passes.
      std::fprintf(stderr, "roomescape: script line %d: %s, so this touch reaches nothing\n", lineNumber_,
                   fingerDown_ ? "a finger is already down" : "no finger is down");
      if (c.kind == K::Tap) host_.wait(kTapHoldMs + kTapAfterMs);
      if (c.kind == K::Drag) host_.wait(dragSteps(c.a, c.b) * kDragStepMs);
      return std::nullopt;
    }
  }
  switch (c.kind) {
    case K::Tap:
      touch(TouchPhase::Began, c.a);
      host_.wait(kTapHoldMs);
      touch(TouchPhase::Ended, c.a);
      host_.wait(kTapAfterMs);
      break;
    case K::Press:
      touch(TouchPhase::Began, c.a);
      fingerDown_ = true;
      break;
    case K::Move:
      touch(TouchPhase::Moved, c.a);
      break;
    case K::Release:
      touch(TouchPhase::Ended, c.a);
      fingerDown_ = false;
      break;
    case K::Drag: {
      touch(TouchPhase::Began, c.a);
      const int steps = dragSteps(c.a, c.b);
      for (int i = 1; i <= steps; ++i) {
        host_.wait(kDragStepMs);
        const double f = static_cast<double>(i) / steps;
        touch(TouchPhase::Moved, {c.a.x + (c.b.x - c.a.x) * f, c.a.y + (c.b.y - c.a.y) * f});
      }
      touch(TouchPhase::Ended, c.b, /*mayTap=*/false);
      break;
    }
    case K::Back:
      e.key("back", true);
      e.key("back", false);
      break;
    case K::Answer:
      if (!e.alertOpen()) return "no alert is open";
      if (c.button > static_cast<int>(e.openAlerts().back().buttons.size())) {
        return "the alert has no button " + std::to_string(c.button);
      }
      e.answerAlert(c.button);
      break;
    case K::Dismiss:
      if (!e.alertOpen()) return "no alert is open";
      e.answerAlert(std::nullopt);
      break;
    case K::Wait:
      host_.wait(c.ms);
      break;
    case K::State:
      e.log().emit(e.now(), "state", e.stateFields());
      break;
    case K::Shot:
      if (!host_.shot(c.file)) {
        std::fprintf(stderr, "roomescape: script line %d: the picture %s could not be written; the run stops\n",
                     lineNumber_, excerpt(c.file, kQuotedLineChars).c_str());
        failed_ = true;
      }
      break;
    case K::Quit:
      break;
  }
  return std::nullopt;
}

std::optional<int> ScriptRunner::runLine(const std::string& line, int number) {
  Engine& e = host_.engine();
  lineNumber_ = number;
  const ParsedLine parsed = parseScriptLine(line);
  std::optional<std::string> bad;
  if (auto* err = std::get_if<ScriptError>(&parsed)) bad = err->message;
  if (auto* c = std::get_if<ScriptCommand>(&parsed)) {
    if (c->kind == ScriptCommand::Kind::Quit) return failed_ ? 1 : 0;
    bad = execute(*c);
  }
  if (bad) {
    const std::string message = *bad + ": " + excerpt(trim(line), kQuotedLineChars);
    e.log().emit(e.now(), "error", {{"line", number}, {"message", message}});
    std::fprintf(stderr, "roomescape: script line %d: %s\n", number, message.c_str());
    return 2;
  }
  if (failed_) return 1;
  return std::nullopt;
}

int ScriptRunner::run(std::istream& in) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto status = runLine(line, number)) return *status;
    if (host_.stopped()) return 0;
  }
  if (in.bad()) {  // a read that failed is not the end of the script
    std::fprintf(stderr, "roomescape: the script could not be read at line %d\n", number + 1);
    return 2;
  }
  return failed_ ? 1 : 0;
}

}  // namespace engine
