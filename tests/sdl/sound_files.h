// Small sound files made by the tests themselves, for when the game's own are not there and to
// know exactly what a decoder should give back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sdltest {

// An AAC-LC stream in ADTS frames of `frames` x 1024 samples of band-limited noise (each band
// coded as perceptual noise, so no spectral tables are needed): a real stream that any AAC
// decoder plays. `channels` 1 or 2; `rate` one of the ADTS sample rates.
std::vector<std::uint8_t> makeAacNoise(int frames, int rate = 44100, int channels = 1);

// An Ogg Vorbis file of a sine tone.
bool writeOggTone(const std::string& path, double seconds, double hz = 440, int rate = 44100, int channels = 2);

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Root-mean-square of 16-bit samples, as a fraction of full scale.
double rms(const std::int16_t* samples, std::size_t count);

}  // namespace sdltest
