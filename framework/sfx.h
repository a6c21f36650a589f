// The game's two sounds on two reserved channels: the music (channel 1) and the touch sound
// (channel 2), both silent while the sound setting is off.
#pragma once

namespace engine {
class Engine;
}

namespace game::sfx {

inline constexpr int kMusicChannel = 1;
inline constexpr int kTouchChannel = 2;

// Loads the two sounds for the platform (once per run).
void load(engine::Engine& engine);
// Forgets the loaded sounds (a new run starts).
void reset();
// Reserves the two channels and sets their volumes.
void init(engine::Engine& engine);
// Starts the music, looping without end, unless the sound is off or it is already playing.
void playBackgroundMusic(engine::Engine& engine);
void stopBackgroundMusic(engine::Engine& engine);
void playTouchSound(engine::Engine& engine);

}  // namespace game::sfx
