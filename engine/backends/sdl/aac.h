// AAC in ADTS frames (the game's sound files outside Android), decoded whole into memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedAudio {
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved, channels per frame
  std::string error;                  // why nothing could be decoded; empty on success
  std::string warning;                // a damaged end that was left out, say
  bool ok() const { return error.empty(); }
  std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

DecodedAudio decodeAac(const std::string& path);
DecodedAudio decodeAac(const std::vector<std::uint8_t>& bytes);

}  // namespace engine
