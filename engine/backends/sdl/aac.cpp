/*
 * Turns an ADTS AAC file into interleaved 16-bit samples with the FAAD library. The overload that
 * takes a path reads the file into memory and hands it to the one that takes bytes, which steps
 * over a leading ID3 tag, finds the first plausible frame, starts the decoder there and decodes
 * until the bytes run out. Failure comes back as the result's error text; a fault met after
 * samples were decoded keeps them and sets the warning instead.
 */
#include "engine/backends/sdl/aac.h"

#include <neaacdec.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace engine {

namespace {

constexpr std::size_t kMaxFileBytes = 64u << 20;
// The decoder may read a little past the frame it is given; the buffer is padded with zeros.
constexpr std::size_t kPadding = 8 * FAAD_MIN_STREAMSIZE;

// Bytes of an ID3 tag at the start, if there is one.
std::size_t id3Size(const std::uint8_t* p, std::size_t n) {
  if (n < 10 || std::memcmp(p, "ID3", 3) != 0) return 0;
  // The size is stored as four bytes of 7 bits each: 00 00 02 01 is 2 * 128 + 1 = 257. With the
  // 10-byte header that makes 267, or 277 when the flag 0x10 announces a footer.
  const std::size_t size = (std::size_t(p[6] & 0x7f) << 21) | (std::size_t(p[7] & 0x7f) << 14) |
                           (std::size_t(p[8] & 0x7f) << 7) | std::size_t(p[9] & 0x7f);
  return 10 + size + ((p[5] & 0x10) ? 10 : 0);
}

// The first ADTS frame header at or after `from`: a sync word, layer 0 and a frame length that
// fits. npos when there is none.
std::size_t findAdts(const std::uint8_t* p, std::size_t n, std::size_t from) {
  for (std::size_t i = from; i + 7 <= n; ++i) {
    // The mask leaves out the MPEG version and checksum bits, so f0, f1, f8 and f9 pass as the
    // second byte.
    if (p[i] != 0xff || (p[i + 1] & 0xf6) != 0xf0) continue;
    // Thirteen bits spread over three bytes: low bits 00, then 0x20 and 0x60, give 256 + 3 = 259.
    const std::size_t length = (std::size_t(p[i + 3] & 0x03) << 11) | (std::size_t(p[i + 4]) << 3) | (p[i + 5] >> 5);
    // The length counts the header itself, hence at least 7. A chance sync word whose frame would
    // overrun the data is passed over.
    if (length >= 7 && i + length <= n) return i;
  }
  return std::string::npos;
}

// Closes the decoder on every return path of decodeAac.
struct Closer {
  void operator()(void* h) const { NeAACDecClose(static_cast<NeAACDecHandle>(h)); }
};

}  // namespace

DecodedAudio decodeAac(const std::vector<std::uint8_t>& bytes) {
  DecodedAudio out;
  const std::size_t n = bytes.size();
  std::vector<std::uint8_t> buf(bytes);
  buf.resize(n + kPadding, 0);
  std::uint8_t* p = buf.data();

  // A tag may claim more bytes than there are; the minimum then starts the search at the end,
  // which finds nothing.
  const std::size_t start = findAdts(p, n, std::min(n, id3Size(p, n)));
  if (start == std::string::npos) {
    out.error = "no AAC (ADTS) frame in it";
    return out;
  }
  std::unique_ptr<void, Closer> handle(NeAACDecOpen());
  NeAACDecHandle h = handle.get();
  if (!h) {
    out.error = "the AAC decoder could not start";
    return out;
  }
  NeAACDecConfigurationPtr config = NeAACDecGetCurrentConfiguration(h);
  // The loop below reads the output as int16_t, so this format must be set before decoding.
  config->outputFormat = FAAD_FMT_16BIT;
  config->downMatrix = 0;
  NeAACDecSetConfiguration(h, config);

  unsigned long rate = 0;
  unsigned char channels = 0;
  const long skipped = NeAACDecInit(h, p + start, static_cast<unsigned long>(n - start), &rate, &channels);
  if (skipped < 0) {
    out.error = "the AAC decoder does not take this stream";
    return out;
  }
  std::size_t pos = start + static_cast<std::size_t>(skipped);
  while (pos < n) {
    NeAACDecFrameInfo info{};
    auto* pcm = static_cast<const std::int16_t*>(
        NeAACDecDecode(h, &info, p + pos, static_cast<unsigned long>(n - pos)));
    if (info.error != 0) {
      const std::string why = NeAACDecGetErrorMessage(info.error);
      if (out.samples.empty()) {
        out.error = "bad AAC frame at byte " + std::to_string(pos) + ": " + why;
        return out;
      }
      // A damaged or cut-off end: keep what came before it.
      out.warning = "bad AAC frame at byte " + std::to_string(pos) + " (" + why + "); the rest is left out";
      break;
    }
    // Without progress the loop would never end.
    if (info.bytesconsumed == 0) break;
    pos += info.bytesconsumed;
    if (info.samples == 0 || !pcm) continue;  // the decoder's start-up frame
    if (out.channels == 0) {
      out.channels = info.channels;
      out.sampleRate = static_cast<int>(info.samplerate);
    } else if (out.channels != info.channels || out.sampleRate != static_cast<int>(info.samplerate)) {
      out.warning = "the stream changes its format at byte " + std::to_string(pos) + "; the rest is left out";
      break;
    }
    // The sample count covers all channels together: 1024 stereo frames arrive as 2048 values.
    out.samples.insert(out.samples.end(), pcm, pcm + info.samples);
  }
  if (out.samples.empty() || out.channels <= 0 || out.sampleRate <= 0) {
    out = DecodedAudio{};
    out.error = "no sound in the AAC stream";
  }
  return out;
}

DecodedAudio decodeAac(const std::string& path) {
  DecodedAudio out;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.error = "cannot open the file";
    return out;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0 || static_cast<std::size_t>(size) > kMaxFileBytes) {
    out.error = "the file is too large for a sound (over 64 MiB)";
    return out;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and is reported by the other overload as having no frame.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    out.error = "cannot read the file";
    return out;
  }
  return decodeAac(bytes);
}

}  // namespace engine
