/*
 * Plays the music and the touch sound through handles kept in one static record, tied to the
 * engine that loaded them. Both play calls check the sound setting first and then load on demand.
 * The volumes are set by init alone.
 */
#include "framework/sfx.h"

#include "engine/engine.h"
#include "shell/settings.h"

namespace game::sfx {

namespace {
struct Sounds {
  engine::Engine* owner = nullptr;
  int music = -1;
  int touch = -1;
};
Sounds& sounds() {
  static Sounds s;
  return s;
}
}  // namespace

void load(engine::Engine& engine) {
  Sounds& s = sounds();
  if (s.owner == &engine) return;
  const char* ext = engine.platform() == engine::Platform::Android ? ".ogg" : ".aac";
  s.owner = &engine;
  s.music = engine.loadSound("music", std::string("assets/audio/music") + ext);
  s.touch = engine.loadSound("touch", std::string("assets/audio/touch") + ext);
}

// Load knows an engine by its address alone, so without this a new engine at the old address would
// keep the old handles.
void reset() { sounds() = Sounds{}; }

void init(engine::Engine& engine) {
  load(engine);
  engine.reserveChannels(2);
  engine.setVolume(kMusicChannel, 0.2);
  engine.setVolume(kTouchChannel, 0.7);
}

void playBackgroundMusic(engine::Engine& engine) {
  // Read only at the start: music already playing goes on until stopBackgroundMusic.
  if (!gamesettings().soundOn()) return;
  load(engine);
  // The menu asks on every visit: one music channel, never restarted over itself.
  if (engine.isPlaying(kMusicChannel)) return;
  engine.play(kMusicChannel, sounds().music, /*loop=*/true);
}

void stopBackgroundMusic(engine::Engine& engine) { engine.stop(kMusicChannel); }

void playTouchSound(engine::Engine& engine) {
  if (!gamesettings().soundOn()) return;
  load(engine);
  engine.play(kTouchChannel, sounds().touch, /*loop=*/false);
}

}  // namespace game::sfx
