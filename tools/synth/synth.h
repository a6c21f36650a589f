// The game's two sounds, made from scratch: a short soft touch click and a
// calm looping music track.
#pragma once

#include <string>
#include <vector>

namespace synth {

inline constexpr int kRate = 44100;

// Planar audio: one vector of samples (-1..1) per channel.
using Channels = std::vector<std::vector<float>>;

// About 60 ms, mono: a muted wooden "tock" that starts and ends in silence.
Channels touchClick();

// A stereo track in A minor, about 48 s, that loops without a seam: it is
// rendered on a circle, so every note, echo and reverb tail that runs past
// the end carries on from the start, and the last sample leads into the
// first as any two neighbours do. Its length is a whole number of 1024-sample
// frames, so an AAC encoding packs it with no part-filled frame at the end.
Channels music();

// 16-bit PCM WAV. Returns false and says why in `error`.
bool writeWav(const std::string& path, const Channels& audio, std::string* error);

// Ogg Vorbis at the given VBR quality (-0.1 .. 1). The stream serial number
// is fixed, so the same sound always gives the same file.
bool writeOgg(const std::string& path, const Channels& audio, float quality, std::string* error);

}  // namespace synth
