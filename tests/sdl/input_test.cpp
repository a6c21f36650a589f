// What window events mean to the game: one finger, the Back key, the window's size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/sdl/input.h"

namespace {

using engine::FingerEvent;
using engine::PixelSize;
using engine::TouchPhase;

// Feeds hand-made sizes and SDL events to the engine's input functions and compares the answers
// with tables. Small helpers build the events, and two more turn touches into text so that whole
// sequences can be compared at once. Touch following keeps state from one event to the next, so
// the order of events within a case matters, while size fitting and the Back key are checked one
// call at a time.
TEST(WindowSize, FitsTheDisplayKeepingProportions) {
  struct Case {
    PixelSize wanted, usable, fitted;
  };
  // The tighter side sets the scale. For 640x960 in 1366x720 the height allows 720/960 = 0.75,
  // giving 480x720. In 800x601 the answer is 400x600 and not 400x601, since the 2:3 shape counts
  // for more than the last pixel. A size that already fits is never enlarged.
  const std::vector<Case> cases = {
      {{640, 960}, {1920, 1032}, {640, 960}},  // fits as it is
      {{640, 960}, {1366, 720}, {480, 720}},   // a short laptop display: still 2:3
      {{640, 960}, {800, 601}, {400, 600}},
      {{640, 960}, {300, 2000}, {300, 450}},   // a narrow one
      {{640, 960}, {0, 0}, {640, 960}},        // the display did not say
      {{1000, 1000}, {500, 700}, {500, 500}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::fitInside(c.wanted, c.usable), c.fitted)
        << c.wanted.w << "x" << c.wanted.h << " in " << c.usable.w << "x" << c.usable.h;
  }
}

// `which` names the mouse. The default 0 stands for a real one, while SDL_TOUCH_MOUSEID marks
// events SDL made from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}

// The held-button state is not filled in, so whether a motion counts as a drag must follow from
// the button events before it.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// Finger positions are fractions of the window from 0 to 1, unlike mouse positions, which are in
// window coordinates. A finger is known by its touch device and its id together.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// No touch becomes "-", so an ignored event still takes a place in the list and lines up with the
// event that caused it.
std::string describe(const std::optional<FingerEvent>& f) {
  if (!f) return "-";
  // Indexed by the value of TouchPhase, so the words must stay in the order of its enumerators.
  const char* phase[] = {"began", "moved", "ended", "cancelled"};
  return std::string(phase[static_cast<int>(f->phase)]) + " " + std::to_string(f->pixel.x) + "," +
         std::to_string(f->pixel.y);
}

// Uses the same std::to_string formatting as describe(), so 201 becomes "201.000000" on both sides
// and the texts can be compared exactly.
std::string expected(const char* phase, double x, double y) {
  return std::string(phase) + " " + std::to_string(x) + "," + std::to_string(y);
}

TEST(SingleFinger, FollowsTheMouseOrTheFirstFingerOnly) {
  // A high-DPI window: 320x480 in window coordinates, 640x960 renderer pixels.
  const PixelSize window{320, 480}, pixels{640, 960};
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> seen;
  };
  // A mouse position is taken at the middle of its window pixel and then scaled: x 100 gives (100
  // + 0.5) * 640/320 = 201. A finger's fraction is multiplied by the renderer size with no half
  // added: 0.25 * 640 = 160. `seen` needs one entry for each event.
  const std::vector<Case> cases = {
      {"the mouse is a finger while its button is down, in renderer pixels",
       {mouseMotion(10, 10), mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), mouseMotion(110, 210),
        mouseButton(SDL_MOUSEBUTTONUP, 120, 220), mouseMotion(130, 230)},
       {"-", expected("began", 201, 401), expected("moved", 221, 421), expected("ended", 241, 441), "-"}},
      {"other mouse buttons are not fingers",
       {mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), mouseMotion(6, 6),
        mouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT)},
       {"-", "-", "-"}},
      {"mouse events made up from touches do not count twice",
       {mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        mouseMotion(6, 6, SDL_TOUCH_MOUSEID),
        mouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
       {"-", "-", "-"}},
      {"the first finger down is followed; a second one is not",
       {finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.75f, 0.75f),
        finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f),
        finger(SDL_FINGERUP, 2, 0.8f, 0.8f), finger(SDL_FINGERUP, 1, 0.5f, 0.25f),
        finger(SDL_FINGERDOWN, 2, 0.0f, 0.0f)},
       {expected("began", 160, 480), "-", "-", expected("moved", 320, 480), "-", expected("ended", 320, 240),
        expected("began", 0, 0)}},
      {"a finger on another touch screen with the same id is another finger",
       {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERUP, 1, 0.5f, 0.5f, 2)},
       {expected("began", 320, 480), "-"}},
      {"touches made up from the mouse are left out",
       {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
       {"-"}},
      {"while the mouse is down, a finger is ignored, and the other way round",
       {mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
        mouseButton(SDL_MOUSEBUTTONUP, 0, 0), finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
        mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0)},
       {expected("began", 1, 1), "-", expected("ended", 1, 1), expected("began", 320, 480), "-"}},
  };
  for (const Case& c : cases) {
    // A new follower for each case, so that a touch left down at the end of one case cannot block
    // the next.
    engine::SingleFinger f;
    std::vector<std::string> seen;
    for (const SDL_Event& e : c.events) seen.push_back(describe(f.translate(e, window, pixels)));
    EXPECT_EQ(seen, c.seen) << c.what;
  }
}

TEST(SingleFinger, LosingTheWindowCancelsTheTouch) {
  engine::SingleFinger f;
  // With no touch under way there is nothing to cancel, and the game must not hear of one.
  EXPECT_FALSE(f.cancel().has_value());
  f.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), {100, 100}, {100, 100});
  f.translate(mouseMotion(30, 40), {100, 100}, {100, 100});
  // The cancel carries the last position seen, 30,40, not the 10,20 where the touch began. Window
  // and renderer sizes are equal here, so only the half pixel is added.
  EXPECT_EQ(describe(f.cancel()), expected("cancelled", 30.5, 40.5));
  EXPECT_FALSE(f.down());
  // The release that follows belongs to no touch.
  EXPECT_FALSE(f.translate(mouseButton(SDL_MOUSEBUTTONUP, 30, 40), {100, 100}, {100, 100}).has_value());
}

// A non-zero `repeat` marks a key-down that the system sends again while the key is held.
SDL_Event key(Uint32 type, SDL_Scancode code, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

TEST(BackKey, IsAndroidsBackOrADesktopsEscapeAndBackspace) {
  struct Case {
    const char* what;
    SDL_Event event;
    bool desktop;
    // True for Back pressed, false for Back released, and nothing when the event is not Back at
    // all. False and nothing must not be mixed up.
    std::optional<bool> back;
  };
  const std::vector<Case> cases = {
      {"Android's Back down", key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK), false, true},
      {"Android's Back up", key(SDL_KEYUP, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK), false, false},
      {"Escape on a desktop", key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), true, true},
      {"Backspace on a desktop", key(SDL_KEYUP, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), true, false},
      {"Escape on a phone's keyboard is not Back", key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), false, std::nullopt},
      {"a held key repeats nothing", key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 1), true, std::nullopt},
      {"another key", key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a), true, std::nullopt},
  };
  // The platform is an argument, so the desktop and the phone rules are both checked on whatever
  // machine runs the test.
  for (const Case& c : cases) EXPECT_EQ(engine::backKey(c.event, c.desktop), c.back) << c.what;
}

}  // namespace
