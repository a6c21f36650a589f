#include "sound_files.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace sdltest {

namespace {

class Bits {
 public:
  void put(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      if (bit_ == 0) bytes_.push_back(0);
      if ((value >> i) & 1u) bytes_.back() |= static_cast<std::uint8_t>(0x80u >> bit_);
      bit_ = (bit_ + 1) & 7;
    }
  }
  void align() { bit_ = 0; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  int bit_ = 0;
};

int rateIndex(int rate) {
  static const int rates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
  for (int i = 0; i < 12; ++i) {
    if (rates[i] == rate) return i;
  }
  return 4;
}

// One channel's stream: every band up to `bands` is noise of one energy.
void channelStream(Bits& b, int bands, int energy) {
  b.put(100, 8);   // global gain (the noise energy is coded apart from it)
  b.put(0, 1);     // reserved
  b.put(0, 2);     // one long window
  b.put(0, 1);     // sine window shape
  b.put(bands, 6); // max_sfb
  b.put(0, 1);     // no prediction
  // Sections: one of codebook 13 (noise) over every band; lengths in 5-bit pieces.
  b.put(13, 4);
  int left = bands;
  while (left >= 31) {
    b.put(31, 5);
    left -= 31;
  }
  b.put(left, 5);
  // The first band's energy as 9 bits against global gain - 90, the rest as a change of 0
  // (the one-bit scale factor code "0").
  b.put(static_cast<std::uint32_t>(energy - (100 - 90) + 256), 9);
  for (int i = 1; i < bands; ++i) b.put(0, 1);
  b.put(0, 1);  // no pulse data
  b.put(0, 1);  // no TNS
  b.put(0, 1);  // no gain control
}

}  // namespace

std::vector<std::uint8_t> makeAacNoise(int frames, int rate, int channels) {
  std::vector<std::uint8_t> out;
  constexpr int kBands = 30;   // up to about 7 kHz at 44.1 kHz
  constexpr int kEnergy = 76;  // a moderate level
  for (int f = 0; f < frames; ++f) {
    Bits body;
    if (channels == 2) {
      body.put(1, 3);  // channel pair
      body.put(0, 4);
      body.put(0, 1);  // each channel its own window info
      channelStream(body, kBands, kEnergy);
      channelStream(body, kBands, kEnergy);
    } else {
      body.put(0, 3);  // single channel
      body.put(0, 4);
      channelStream(body, kBands, kEnergy);
    }
    body.put(7, 3);  // end
    body.align();
    const std::size_t length = 7 + body.bytes().size();
    Bits h;
    h.put(0xfff, 12);
    h.put(0, 1);  // MPEG-4
    h.put(0, 2);
    h.put(1, 1);  // no CRC
    h.put(1, 2);  // low complexity
    h.put(rateIndex(rate), 4);
    h.put(0, 1);
    h.put(channels, 3);
    h.put(0, 4);
    h.put(static_cast<std::uint32_t>(length), 13);
    h.put(0x7ff, 11);
    h.put(0, 2);
    out.insert(out.end(), h.bytes().begin(), h.bytes().end());
    out.insert(out.end(), body.bytes().begin(), body.bytes().end());
  }
  return out;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool writeOggTone(const std::string& path, double seconds, double hz, int rate, int channels) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) {
    std::fclose(file);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);
  ogg_packet header, comment, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  ogg_page page;
  auto writePage = [&] {
    std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file);
    std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file);
  };
  while (ogg_stream_flush(&os, &page)) writePage();

  const long total = std::lround(seconds * rate);
  long done = 0;
  bool end = false;
  while (!end) {
    const long chunk = std::min<long>(1024, total - done);
    if (chunk > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
      for (long i = 0; i < chunk; ++i) {
        const float v = static_cast<float>(0.5 * std::sin(2 * M_PI * hz * (done + i) / rate));
        for (int c = 0; c < channels; ++c) buffer[c][i] = v;
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
      done += chunk;
    } else {
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) {
          writePage();
          if (ogg_page_eos(&page)) end = true;
        }
      }
    }
    if (chunk <= 0 && !end) {
      while (ogg_stream_flush(&os, &page)) writePage();
      end = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(file) == 0;
}

double rms(const std::int16_t* samples, std::size_t count) {
  if (count == 0) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / count) / 32768.0;
}

}  // namespace sdltest
