/*
 * Plays the game's sounds through SDL_mixer, queues its alerts, and passes pop-up addresses and
 * the status bar on to the system. The constructor tries to open the audio device, and its success
 * decides how the sound methods behave: with a device they drive the mixer, without one they
 * merely track which channels loop. AAC files are decoded and converted to the mixer's actual
 * output format, other files are loaded by the mixer itself. Alerts wait in a queue until
 * takeAlert removes them. A scripted run queues no alerts and opens no addresses.
 */
#include "engine/backends/sdl/sdl_backend.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/backends/sdl/aac.h"
#include "engine/backends/sdl/url.h"

namespace engine {

namespace {

constexpr int kMixerRate = 44100;
constexpr int kMixerChunk = 1024;  // samples per mixing pass: about 23 ms
// The highest channel number the engine may use; mixerChannel refuses anything above it.
constexpr int kMaxChannels = 64;

std::string lowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char first.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool openWithSystem(const std::string& address, std::string& error) {
  if (SDL_OpenURL(address.c_str()) == 0) return true;
  error = SDL_GetError();
  return false;
}

}  // namespace

// Pushes the samples through an SDL audio stream, reads back what it yields and trims that to the
// expected length. An empty result always comes with an error text.
std::vector<std::uint8_t> convertAudio(const DecodedAudio& in, int rate, std::uint16_t format,
                                       int channels, std::string& error) {
  std::vector<std::uint8_t> out;
  if (in.channels <= 0 || in.sampleRate <= 0 || channels <= 0 || rate <= 0 || in.samples.empty()) {
    error = "no samples to convert";
    return out;
  }
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(in.channels), in.sampleRate,
                                               format, static_cast<Uint8>(channels), rate);
  if (!stream) {
    error = SDL_GetError();
    return out;
  }
  // The resampler holds back the last few milliseconds even when flushed: silence after the
  // sound pushes them out, and the result is cut to the sound's own length.
  const int bytes = static_cast<int>(in.samples.size() * sizeof(std::int16_t));
  // 4096 frames of silence, counted in the input's channels because they enter the stream before
  // conversion.
  const std::vector<std::int16_t> tail(static_cast<std::size_t>(in.channels) * 4096, 0);
  if (SDL_AudioStreamPut(stream, in.samples.data(), bytes) != 0 ||
      SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size() * sizeof(std::int16_t))) != 0 ||
      SDL_AudioStreamFlush(stream) != 0) {
    error = SDL_GetError();
    SDL_FreeAudioStream(stream);
    return out;
  }
  out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
  const int got = out.empty() ? 0 : SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
  SDL_FreeAudioStream(stream);
  if (got < 0) {
    error = SDL_GetError();
    out.clear();
    return out;
  }
  // 16-bit stereo takes 16 / 8 * 2 = 4 bytes per frame.
  const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  // The sound's own length at the new rate: 1000 frames at 48000 become 919 at 44100 (918.75
  // rounded).
  const auto frames = static_cast<std::size_t>(
      std::llround(static_cast<double>(in.frames()) * rate / in.sampleRate));
  // Cuts off the added silence, and a partial frame if there is one; the minimum keeps the size
  // within the bytes received.
  out.resize(std::min(static_cast<std::size_t>(got) / frameBytes, frames) * frameBytes);
  if (out.empty()) error = "no samples after conversion";
  return out;
}

SdlBackend::SdlBackend(Platform platform, bool scripted)
    : platform_(platform), scripted_(scripted), opener_(openWithSystem) {
  openAudio();
}

// Channels stop first, then the chunks are freed while the mixer is still open, and the audio
// subsystem goes last. If openAudio failed, it has already undone its own steps.
SdlBackend::~SdlBackend() {
  if (audio_) {
    Mix_HaltChannel(-1);
    for (auto& [id, s] : sounds_) freeSound(s);
    sounds_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

// Sets audio_ only once the device is open; until then the other methods take their silent path. A
// failure releases what was started before it, so the destructor has nothing to undo.
void SdlBackend::openAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "roomescape: no audio (%s); the game runs silent\n", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudioDevice(kMixerRate, AUDIO_S16SYS, 2, kMixerChunk, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    std::fprintf(stderr, "roomescape: no audio device (%s); the game runs silent\n", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The flags above let the device choose another rate or channel count, so the real values are
  // read back; loadAac converts to these, not to the constants.
  Mix_QuerySpec(&rate, &format, &channels);
  mixer_ = MixerFormat{rate, format, channels};
  // A negative count changes nothing and just returns how many channels exist.
  allocated_ = Mix_AllocateChannels(-1);
  audio_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && (std::string(driver) == "dummy" || std::string(driver) == "disk")) {
    std::fprintf(stderr, "roomescape: the audio driver is \"%s\": nothing will be heard\n", driver);
  }
}

// The chunk must go before the samples: for a decoded AAC file it points into pcm, and a channel
// could still be reading them.
void SdlBackend::freeSound(Sound& s) {
  if (s.chunk) Mix_FreeChunk(s.chunk);  // halts the channels that play it
  s.chunk = nullptr;
  s.pcm.clear();
}

bool SdlBackend::loadAac(Sound& s, const std::string& path) {
  const DecodedAudio decoded = decodeAac(path);
  if (!decoded.ok()) {
    std::fprintf(stderr, "roomescape: cannot decode %s: %s\n", path.c_str(), decoded.error.c_str());
    return false;
  }
  if (!decoded.warning.empty()) std::fprintf(stderr, "roomescape: %s: %s\n", path.c_str(), decoded.warning.c_str());
  std::string error;
  s.pcm = convertAudio(decoded, mixer_.rate, mixer_.format, mixer_.channels, error);
  if (s.pcm.empty()) {
    std::fprintf(stderr, "roomescape: cannot convert %s for the mixer: %s\n", path.c_str(), error.c_str());
    return false;
  }
  // The mixer does not copy these samples. s.pcm must stay unchanged for as long as the chunk
  // exists.
  s.chunk = Mix_QuickLoad_RAW(s.pcm.data(), static_cast<Uint32>(s.pcm.size()));
  if (!s.chunk) {
    std::fprintf(stderr, "roomescape: the mixer does not take %s: %s\n", path.c_str(), Mix_GetError());
    s.pcm.clear();
    return false;
  }
  return true;
}

bool SdlBackend::loadSound(int sound, const std::string& path) {
  // With no device the file is not decoded; its presence alone counts as success.
  if (!audio_) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
  }
  // Loading an id again replaces its old sound. If the new load fails, the entry stays with a null
  // chunk, which play skips.
  Sound& s = sounds_[sound];
  freeSound(s);
  if (lowerExtension(path) == ".aac") return loadAac(s, path);
  // The file is closed here, not by the mixer, which leaves it open when it cannot decode it.
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    std::fprintf(stderr, "roomescape: cannot open %s: %s\n", path.c_str(), SDL_GetError());
    return false;
  }
  // The 0 tells the mixer not to close the file, so the close below is the single one.
  s.chunk = Mix_LoadWAV_RW(file, 0);
  SDL_RWclose(file);
  if (!s.chunk) {
    std::fprintf(stderr, "roomescape: cannot load %s: %s\n", path.c_str(), Mix_GetError());
    return false;
  }
  return true;
}

const Mix_Chunk* SdlBackend::chunk(int sound) const {
  auto it = sounds_.find(sound);
  return it == sounds_.end() ? nullptr : it->second.chunk;
}

// The engine counts channels from 1, the mixer from 0. -1 for a channel that cannot be had.
int SdlBackend::mixerChannel(int channel, bool grow) {
  if (channel < 1 || channel > kMaxChannels) return -1;
  if (channel > allocated_) {
    // Without grow a channel not yet allocated is refused: stop has no use for creating one,
    // whereas play and setVolume do.
    if (!grow) return -1;
    allocated_ = Mix_AllocateChannels(channel);
  }
  return channel - 1;
}

void SdlBackend::reserveChannels(int count) {
  if (!audio_) return;
  count = std::clamp(count, 0, kMaxChannels);
  if (count > allocated_) allocated_ = Mix_AllocateChannels(count);
  // Reserved channels are left out when the mixer picks a free channel by itself.
  Mix_ReserveChannels(count);
}

void SdlBackend::setVolume(int channel, double volume) {
  if (!audio_) return;
  const int c = mixerChannel(channel, true);
  if (c < 0) return;
  // NaN and infinities become silence, other values are held to 0 to 1; 0.5 becomes 64 of the
  // mixer's 128.
  const double v = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
  Mix_Volume(c, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlBackend::play(int channel, int sound, bool loop) {
  if (!audio_) {
    // One-shot sounds count as finished at once, so starting one clears the loop recorded for that
    // channel.
    if (loop) loopingWithoutDevice_[channel] = sound;
    else loopingWithoutDevice_.erase(channel);
    return;
  }
  auto it = sounds_.find(sound);
  if (it == sounds_.end() || !it->second.chunk) return;  // named on stderr when it failed to load
  const int c = mixerChannel(channel, true);
  if (c < 0) return;
  // The mixer takes the number of repeats: -1 loops without end, 0 plays once. A sound already on
  // the channel is replaced.
  if (Mix_PlayChannel(c, it->second.chunk, loop ? -1 : 0) < 0) {
    std::fprintf(stderr, "roomescape: cannot play on channel %d: %s\n", channel, Mix_GetError());
  }
}

void SdlBackend::stop(int channel) {
  if (!audio_) {
    loopingWithoutDevice_.erase(channel);
    return;
  }
  const int c = mixerChannel(channel, false);
  if (c >= 0) Mix_HaltChannel(c);
}

bool SdlBackend::isPlaying(int channel) const {
  // Without a device, a looping sound counts as playing until stopped, as in the headless run,
  // so the game behaves the same with or without a sound card.
  if (!audio_) return loopingWithoutDevice_.count(channel) != 0;
  // Channels beyond those allocated have never played anything, and this const method must not add
  // them.
  if (channel < 1 || channel > allocated_) return false;
  return Mix_Playing(channel - 1) != 0;
}

void SdlBackend::pauseAudio(bool paused) {
  if (!audio_) return;
  // Channel -1 addresses all channels at once.
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

// ---- dialogs ----

void SdlBackend::showAlert(const AlertRequest& alert) {
  if (scripted_) return;  // the script answers it
  pendingAlerts_.push_back(alert);
}

// Reaches only alerts still in the queue; one that takeAlert has handed out is no longer here to
// remove.
void SdlBackend::closeAlert(int id) {
  std::erase_if(pendingAlerts_, [id](const AlertRequest& a) { return a.id == id; });
}

std::optional<AlertRequest> SdlBackend::takeAlert() {
  if (pendingAlerts_.empty()) return std::nullopt;
  AlertRequest a = std::move(pendingAlerts_.back());
  pendingAlerts_.pop_back();
  return a;
}

// Asks url::forPopup for a plan, then tries its addresses in order until the opener accepts one. A
// refused plan is reported, an empty one is passed over silently, and a scripted run just names
// the first address.
void SdlBackend::showPopup(const PopupRequest& popup) {
  const url::Plan plan = url::forPopup(popup, platform_);
  if (!plan.refused.empty()) {
    std::fprintf(stderr, "roomescape: not opening the %s pop-up: %s\n", popup.kind.c_str(), plan.refused.c_str());
    return;
  }
  if (plan.addresses.empty()) return;
  if (scripted_) {
    std::fprintf(stderr, "roomescape: script run: the %s pop-up would open %s\n", popup.kind.c_str(),
                 plan.addresses.front().c_str());
    return;
  }
  std::string errors;
  for (const std::string& address : plan.addresses) {
    std::string error;
    if (opener_(address, error)) return;
    // Each failure is kept, so the final message can list every address with its reason.
    errors += (errors.empty() ? "" : "; ") + address + ": " + error;
  }
  std::fprintf(stderr, "roomescape: the system cannot open the %s pop-up (%s)\n", popup.kind.c_str(),
               errors.c_str());
}

void SdlBackend::hideStatusBar() {
  // Recorded before the window is looked at, so statusBarHidden() is true even when no window is
  // set or full screen fails.
  statusBarHidden_ = true;
  // On a phone the status bar goes with a full-screen window; a desktop window has none.
  if (hostPlatform() != Platform::Desktop && window_) {
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
      std::fprintf(stderr, "roomescape: cannot hide the status bar: %s\n", SDL_GetError());
    }
  }
}

void SdlBackend::defaultBack() {
  if (scripted_ || platform_ != Platform::Android) return;
  // Android leaves the app on an unclaimed Back key; so does a desktop run that plays Android.
#if defined(__ANDROID__)
  SDL_AndroidBackButton();
#else
  // The event joins SDL's queue, so the quit is handled by whatever reads the events and not
  // inside this call.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
#endif
}

}  // namespace engine
