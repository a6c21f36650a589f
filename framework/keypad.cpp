/*
 * Builds a group of key pictures around a text readout and lets one shared handler serve them all,
 * telling the keys apart by their Type field. The pad waits off screen until slideInKeypad moves
 * it to x 0. A right code reveals whatever door globals().exitPicture holds at that moment, so a
 * room must set it before Enter can be pressed.
 */
#include "framework/keypad.h"

#include "engine/engine.h"
#include "framework/stashes.h"
#include "shell/globals.h"

namespace game {

using engine::ObjectPtr;

// The pad picture is 300 wide and centred on hW, so at this x its left edge lies at W + hW + 50,
// past the right of the screen.
double keypadOffScreenX() { return globals().W + 200; }

namespace utility {

engine::GroupPtr getNumPad(engine::Engine&, const std::string& code) {
  const Globals& g = globals();
  auto pad = engine::makeGroup();
  pad->insert(engine::makeImage("assets/numpad/numpad.jpg", 300, 350, g.hW, g.hH));
  auto readout = engine::makeText("", 160, g.hH - 123, 33, {0, 0, 0, 1});
  pad->insert(readout);

  struct Key {
    const char* id;
    double x, y;
  };
  const Key digits[] = {{"1", 76, 187},  {"2", 132, 187}, {"3", 190, 187}, {"4", 246, 187},
                        {"5", 76, 244},  {"6", 132, 244}, {"7", 190, 244}, {"8", 246, 244},
                        {"9", 132, 301}, {"0", 190, 301}};
  // Raw pointers, because the pad holds the keys and the keys hold this handler: a shared pointer
  // to the pad in it would form a cycle that never frees.
  engine::DisplayObject* text = readout.get();
  engine::DisplayObject* self = pad.get();
  // One handler for every key; it acts when a touch ends on a key and lets the touch go on.
  auto press = [text, self, code](const engine::TouchEvent& e) {
    if (e.phase != engine::TouchPhase::Ended) return false;
    const engine::GameFields& key = e.target->fields;
    if (key.Type == "number") {
      text->text += key.ID.value_or("");
    } else if (key.Type == "clear") {
      text->text.clear();
      self->x = keypadOffScreenX();
    } else if (key.Type == "enter") {
      // Compared as text, so keys 1 and 0 match the code "10" but 0, 1, 0 does not.
      if (text->text == code) {
        if (ObjectPtr door = globals().exitPicture.lock()) door->visible = true;
        self->visible = false;
      } else {
        text->text.clear();
      }
    }
    return false;
  };
  for (const Key& k : digits) {
    auto key = engine::makeImage(std::string("assets/numpad/") + k.id + ".png", 57, 57, k.x, k.y);
    key->fields.ID = k.id;
    key->fields.Type = "number";
    key->onTouch = press;
    pad->insert(key);
  }
  auto clear = engine::makeImage("assets/numpad/clear.png", 81, 35, 110, 355);
  clear->fields.Type = "clear";
  clear->onTouch = press;
  pad->insert(clear);
  auto enter = engine::makeImage("assets/numpad/enter.png", 81, 35, 212, 355);
  enter->fields.Type = "enter";
  enter->onTouch = press;
  pad->insert(enter);
  pad->x = keypadOffScreenX();
  return pad;
}

}  // namespace utility

void slideInKeypad(engine::Engine& engine, const engine::GroupPtr& keypad) {
  transitionStash()["MVN"] =
      engine.animate(keypad, {.x = kKeypadOnScreenX}, 300, engine::Easing::Linear);
}

}  // namespace game
