// The keypad room: one closed view whose keypad box, at the upper right (x 240-300,
// y 100-170), slides the code keypad in; the right code opens the door over the room, and a touch
// anywhere on the open door leads on. The closed view stays shown beneath the door, so the Back
// key always goes to the menu. What a room gives is data: its two pictures, its code and whether
// the open door lies over everything (the keypad and the level label too) or under the home key.
//
//   namespace level4art {
//   keypadroom::Setup room() { return {"assets/rooms/room4/room_4_a.jpg", "assets/rooms/room4/room_4_b.jpg", "10"}; }
//   }  // namespace level4art
//   class Level4 final : public keypadroom::KeypadRoom {
//    public:
//     Level4() : KeypadRoom(4, level4art::room()) {}
//   };
//   GAME_ROOM(4, Level4);
#pragma once

#include <string>

#include "framework/room.h"

namespace game::keypadroom {

struct Setup {
  std::string view;  // the closed room, with the keypad box drawn at its rectangle
  std::string door;  // the room with the door open
  std::string code;
  bool doorOnTop = false;  // the open door covers everything; else the home key, bar and keypad lie over it
};

inline constexpr Hotspot kKeypadBox{240, 300, 100, 170};

class KeypadRoom : public Room {
 public:
  KeypadRoom(int level, Setup setup) : Room(level), setup_(std::move(setup)) {}

 protected:
  void build() override;
  void listen() override;

 private:
  Setup setup_;
  ObjectPtr view_, door_;
  GroupPtr keypad_;
};

}  // namespace game::keypadroom
