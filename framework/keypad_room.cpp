/*
 * Ties a one-view room to the code keypad. The two meet only through globals().exitPicture:
 * build() puts the door there, Enter on the keypad makes it visible, and the door's own touch then
 * leads on.
 */
#include "framework/keypad_room.h"

#include "framework/keypad.h"
#include "shell/globals.h"

namespace game::keypadroom {

void KeypadRoom::build() {
  view_ = makeView(setup_.view, true);
  door_ = makeView(setup_.door);
  // Enter looks the door up here when pressed; without this line a right code would not open this
  // room's door.
  globals().exitPicture = door_;
  keypad_ = utility::getNumPad(eng(), setup_.code);
  const GroupPtr bar = inventoryGroup({makeBriefcase()});
  if (setup_.doorOnTop) {
    stack({view_, homeKey(), bar, keypad_, door_});
  } else {
    stack({view_, door_, homeKey(), bar, keypad_});
  }
  mainView = view_;
  hideAll = {view_, door_};
}

void KeypadRoom::listen() {
  spots(view_, {{kKeypadBox, [this] { slideIn(keypad_); }}});
  exitOn(door_, std::nullopt, hideAll);
}

}  // namespace game::keypadroom
