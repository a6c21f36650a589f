// Sounds: AAC decoding, the game's own files, and the mixer's channels (on SDL's dummy audio
// driver, which mixes in real time into nothing).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/backends/sdl/aac.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "sound_files.h"

namespace {

namespace fs = std::filesystem;
using sdltest::rms;

fs::path scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("roomescape-sdl-tests-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

// Each case: a stream made here, and what the decoder must give back. The decoder's first
// frame only primes it, so n frames give n - 1 frames of 1024 samples.
TEST(DecodeAac, GivesTheStreamsSamples) {
  struct Case {
    int frames, rate, channels;
  };
  for (const Case& c : {Case{44, 44100, 1}, Case{44, 44100, 2}, Case{20, 48000, 2}, Case{5, 22050, 1}}) {
    const auto bytes = sdltest::makeAacNoise(c.frames, c.rate, c.channels);
    const engine::DecodedAudio d = engine::decodeAac(bytes);
    ASSERT_TRUE(d.ok()) << d.error;
    // Low rates may come out doubled (room for the band a high-efficiency stream would add), and
    // mono as two equal channels: the length in time is what stays.
    EXPECT_TRUE(d.sampleRate == c.rate || (c.rate <= 24000 && d.sampleRate == 2 * c.rate)) << d.sampleRate;
    EXPECT_GE(d.channels, c.channels);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.frames()) / d.sampleRate, (c.frames - 1) * 1024.0 / c.rate)
        << c.frames << " frames at " << c.rate;
    EXPECT_GT(rms(d.samples.data(), d.samples.size()), 0.01);
    EXPECT_TRUE(d.warning.empty()) << d.warning;
  }
}

TEST(DecodeAac, DamagedFilesGiveAReasonOrWhatCameBeforeTheDamage) {
  const std::vector<std::uint8_t> good = sdltest::makeAacNoise(10);
  std::vector<std::uint8_t> id3 = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
  id3.resize(30, 0);
  id3.insert(id3.end(), good.begin(), good.end());
  std::vector<std::uint8_t> cut(good.begin(), good.end() - 3);
  std::vector<std::uint8_t> trailing = good;
  trailing.insert(trailing.end(), {0xff, 0xf1, 0x50, 0x80, 0x01, 0x1f, 0xfc, 0x12, 0x34});
  const std::string text = "this is not a sound";
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool ok;
    std::size_t minFrames;
  };
  const std::vector<Case> cases = {
      {"empty", {}, false, 0},
      {"text", std::vector<std::uint8_t>(text.begin(), text.end()), false, 0},
      {"a lone sync word", {0xff, 0xf1}, false, 0},
      {"an ID3 tag in front", id3, true, 9 * 1024},
      {"the last frame cut short", cut, true, 8 * 1024},
      {"a broken frame after good ones", trailing, true, 9 * 1024},
  };
  for (const Case& c : cases) {
    const engine::DecodedAudio d = engine::decodeAac(c.bytes);
    EXPECT_EQ(d.ok(), c.ok) << c.what << ": " << d.error;
    if (c.ok) {
      EXPECT_GE(d.frames(), c.minFrames) << c.what;
    } else {
      EXPECT_FALSE(d.error.empty()) << c.what;
    }
  }
  EXPECT_FALSE(engine::decodeAac(std::string("/nonexistent/touch.aac")).ok());
}

class Mixer : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    backend_ = std::make_unique<engine::SdlBackend>(engine::Platform::Desktop, false);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(backend_->audioOpen()) << SDL_GetError();
  }
  void TearDown() override { backend_.reset(); }

  // The chunk's samples as 16-bit values (the mixer was opened for 16-bit samples).
  std::pair<const std::int16_t*, std::size_t> pcm(int sound) {
    const Mix_Chunk* c = backend_->chunk(sound);
    if (!c) return {nullptr, 0};
    return {reinterpret_cast<const std::int16_t*>(c->abuf), c->alen / sizeof(std::int16_t)};
  }
  double seconds(int sound) {
    const auto mixer = backend_->mixerFormat();
    return static_cast<double>(pcm(sound).second) / mixer.channels / mixer.rate;
  }
  bool playingWithin(int channel, bool wanted, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      if (backend_->isPlaying(channel) == wanted) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return backend_->isPlaying(channel) == wanted;
  }

  std::unique_ptr<engine::SdlBackend> backend_;
};

TEST_F(Mixer, LoadsOggAndAacWholeInTheMixersFormat) {
  ASSERT_EQ(SDL_AUDIO_BITSIZE(backend_->mixerFormat().format), 16);
  const fs::path ogg = scratch("tone.ogg"), aac = scratch("noise.aac");
  ASSERT_TRUE(sdltest::writeOggTone(ogg.string(), 0.5, 440, 22050, 1));
  ASSERT_TRUE(sdltest::writeFile(aac.string(), sdltest::makeAacNoise(44, 48000, 2)));
  ASSERT_TRUE(backend_->loadSound(0, ogg.string()));
  ASSERT_TRUE(backend_->loadSound(1, aac.string()));
  // Converted to the mixer's rate and channels, the lengths stay.
  EXPECT_NEAR(seconds(0), 0.5, 0.002);
  EXPECT_NEAR(seconds(1), 43 * 1024 / 48000.0, 0.001);
  for (int sound : {0, 1}) {
    const auto [samples, count] = pcm(sound);
    EXPECT_GT(rms(samples, count), 0.01) << sound;
  }
}

TEST_F(Mixer, PlaysOnceLoopsAndStopsOnTheEnginesChannels) {
  const fs::path ogg = scratch("short.ogg");
  ASSERT_TRUE(sdltest::writeOggTone(ogg.string(), 0.2));
  ASSERT_TRUE(backend_->loadSound(0, ogg.string()));
  backend_->reserveChannels(2);
  backend_->setVolume(1, 0.2);
  backend_->setVolume(2, 0.7);
  // Channels count from 1 in the engine, from 0 in the mixer.
  EXPECT_EQ(Mix_Volume(0, -1), 26);
  EXPECT_EQ(Mix_Volume(1, -1), 90);
  backend_->setVolume(2, 3.0);
  EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME);
  backend_->setVolume(2, -1.0);
  EXPECT_EQ(Mix_Volume(1, -1), 0);

  backend_->play(2, 0, /*loop=*/false);
  EXPECT_TRUE(backend_->isPlaying(2));
  EXPECT_FALSE(backend_->isPlaying(1));
  EXPECT_TRUE(playingWithin(2, false, 2000)) << "a sound played once ends";

  backend_->play(1, 0, /*loop=*/true);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // three times its length
  EXPECT_TRUE(backend_->isPlaying(1)) << "a looping sound goes on";
  backend_->stop(1);
  EXPECT_FALSE(backend_->isPlaying(1));

  // The reserved channels are the game's: a sound asked for on any free channel gets another.
  const int other = Mix_PlayChannel(-1, const_cast<Mix_Chunk*>(backend_->chunk(0)), 0);
  EXPECT_GE(other, 2);
  Mix_HaltChannel(-1);

  // Channels that do not exist, and sounds that were never loaded, do nothing.
  backend_->play(0, 0, false);
  backend_->play(1, 5, false);
  backend_->stop(40);
  EXPECT_FALSE(backend_->isPlaying(0));
  EXPECT_FALSE(backend_->isPlaying(1));
  EXPECT_FALSE(backend_->isPlaying(100));
}

TEST_F(Mixer, BadSoundFilesAreNamedAndStaySilent) {
  const fs::path notAac = scratch("bad.aac"), notOgg = scratch("bad.ogg");
  ASSERT_TRUE(sdltest::writeFile(notAac.string(), {'n', 'o', 'p', 'e'}));
  ASSERT_TRUE(sdltest::writeFile(notOgg.string(), {'O', 'g', 'g', 'S', 0, 0, 0}));
  for (const fs::path& p : {notAac, notOgg, fs::path("/nonexistent/music.aac"), fs::path("/nonexistent/music.ogg")}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(backend_->loadSound(3, p.string())) << p;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(p.string()), std::string::npos) << err;
    backend_->play(1, 3, true);
    EXPECT_FALSE(backend_->isPlaying(1)) << p;
  }
}

// The game's own sounds, once the assets are baked: both formats of a sound hold the same
// non-silent sound of the same length.
TEST(GameSounds, OggAndAacHoldTheSameSound) {
  const fs::path audio = fs::path(ROOMESCAPE_ASSETS_DIR) / "assets" / "audio";
  bool any = false;
  for (const char* name : {"touch", "music"}) {
    const fs::path aac = audio / (std::string(name) + ".aac"), ogg = audio / (std::string(name) + ".ogg");
    if (!fs::exists(aac) || !fs::exists(ogg)) continue;
    any = true;
    const engine::DecodedAudio a = engine::decodeAac(aac.string());
    ASSERT_TRUE(a.ok()) << aac << ": " << a.error;
    EXPECT_GT(rms(a.samples.data(), a.samples.size()), 0.005) << aac;

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlBackend backend(engine::Platform::Desktop, false);
    ASSERT_TRUE(backend.audioOpen());
    ASSERT_TRUE(backend.loadSound(0, ogg.string())) << ogg;
    const Mix_Chunk* chunk = backend.chunk(0);
    const auto mixer = backend.mixerFormat();
    const double oggSeconds = static_cast<double>(chunk->alen) / 2 / mixer.channels / mixer.rate;
    EXPECT_GT(rms(reinterpret_cast<const std::int16_t*>(chunk->abuf), chunk->alen / 2), 0.005) << ogg;
    const double aacSeconds = static_cast<double>(a.frames()) / a.sampleRate;
    // AAC streams carry up to two frames of encoder delay and padding.
    EXPECT_NEAR(aacSeconds, oggSeconds, 2 * 1024.0 / a.sampleRate + 0.01) << name;
  }
  if (!any) GTEST_SKIP() << "the game's sounds are not in " << audio << " yet";
}

TEST(NoAudioDevice, IsSilenceWithOneLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const fs::path ogg = scratch("quiet.ogg");
  ASSERT_TRUE(sdltest::writeOggTone(ogg.string(), 0.1));
  testing::internal::CaptureStderr();
  {
    engine::SdlBackend backend(engine::Platform::Desktop, false);
    EXPECT_FALSE(backend.audioOpen());
    EXPECT_TRUE(backend.loadSound(0, ogg.string()));
    backend.reserveChannels(2);
    backend.setVolume(1, 0.2);
    // The game sees the same channels as with a device: music on until it is stopped.
    backend.play(1, 0, true);
    EXPECT_TRUE(backend.isPlaying(1));
    backend.stop(1);
    EXPECT_FALSE(backend.isPlaying(1));
    backend.play(2, 0, false);
    EXPECT_FALSE(backend.isPlaying(2));
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("silent"), std::string::npos) << err;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
