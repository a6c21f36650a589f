// What the build puts in the assets tree: every shared picture the game
// opens, at every scale and size, and the two sounds in both formats.

#include "assetcheck.h"
#include "testutil.h"

#include <gtest/gtest.h>
#include <neaacdec.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using roomescape::assetcheck::Picture;

// These tests read the finished assets tree under kRoot and write nothing to it. Pictures are
// checked against a table of logical sizes, and the round icons also by a few alpha values. Sounds
// are decoded whole into Pcm by decodeOgg or decodeAac, then measured for length, loudness and the
// jump at the loop point. A decoder that cannot open its input returns a Pcm without samples
// instead of failing, so the sound tests check the frame count before they index or divide.
const fs::path kRoot = ROOMESCAPE_ASSETS_DIR;

// The shared pictures at the sizes the game shows them.
const std::vector<Picture> kSharedPictures = {
    {"assets/background.jpg", 384, 568},  {"assets/background2.jpg", 384, 568},
    {"assets/backdrop.jpg", 384, 768},    {"assets/backdrop-menu.jpg", 384, 768},
    {"assets/backdrop-levels.jpg", 384, 768},
    {"assets/home.png", 57, 57},          {"assets/back.png", 57, 57},
    {"assets/speaker.png", 57, 57},       {"assets/play.png", 105, 105},
    {"assets/more-apps.png", 57, 57},     {"assets/general-btn.png", 150, 40},
    {"assets/numpad/numpad.jpg", 300, 350}, {"assets/numpad/0.png", 57, 57},
    {"assets/numpad/1.png", 57, 57},      {"assets/numpad/2.png", 57, 57},
    {"assets/numpad/3.png", 57, 57},      {"assets/numpad/4.png", 57, 57},
    {"assets/numpad/5.png", 57, 57},      {"assets/numpad/6.png", 57, 57},
    {"assets/numpad/7.png", 57, 57},      {"assets/numpad/8.png", 57, 57},
    {"assets/numpad/9.png", 57, 57},      {"assets/numpad/clear.png", 81, 35},
    {"assets/numpad/enter.png", 81, 35},  {"assets/briefcase.jpg", 50, 50},
    {"assets/rooms/textpad.png", 390, 250},
    {"assets/rooms/room19,21,22,24,25/tvscreen.png", 290, 200},
};

TEST(SharedPictures, AreAllBakedAtEveryScaleAndSize) {
    auto problems = roomescape::assetcheck::checkPictures(kRoot, kSharedPictures);
    // Reports each problem as its own failure without stopping, so one run shows everything that
    // is wrong in the tree.
    for (const auto& p : problems) ADD_FAILURE() << describe(p);
}

TEST(SharedPictures, RoundIconsHaveClearCornersAndSolidFaces) {
    for (const char* icon : {"home", "back", "speaker", "more-apps", "play"}) {
        for (const char* suffix : {"", "@2x", "@4x"}) {
            std::string rel = std::string("assets/") + icon + suffix + ".png";
            assettest::PngPixels png(kRoot / rel);
            ASSERT_TRUE(png.ok()) << rel;
            EXPECT_EQ(png.at(0, 0).a, 0) << rel << ": corner should be see-through";
            EXPECT_EQ(png.at(png.width() - 1, png.height() - 1).a, 0) << rel;
            // The probe is a fraction of the size, so it hits the same spot at every scale: (28,
            // 19) in a 57 pixel icon and (114, 76) in its 228 pixel variant.
            EXPECT_EQ(png.at(png.width() / 2, png.height() / 3).a, 255) << rel << ": face should be solid";
        }
    }
}

// Decoded sound: interleaved samples in -1..1.
struct Pcm {
    // Zero channels stands for nothing decoded, and frames() tests for it to avoid dividing by
    // zero.
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;
    // A frame is one sample for each channel: 88200 stereo samples make 44100 frames, one second
    // at 44100 Hz.
    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    // In stereo, frame 3 of channel 1 is sample 3 * 2 + 1 = 7. There is no range check, so callers
    // must stay below frames() and channels.
    float at(size_t frame, int ch) const { return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(ch)]; }
};

Pcm decodeOgg(const fs::path& file) {
    Pcm pcm;
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return pcm;
    // The info belongs to vf, so its values are copied out before ov_clear releases it.
    vorbis_info* info = ov_info(&vf, -1);
    pcm.channels = info->channels;
    pcm.rate = info->rate;
    for (;;) {
        float** data;
        int section;
        // Returns the number of frames read, with a separate array for each channel, which the
        // loop below interleaves. Zero is the end and a negative value an error; both stop reading
        // and keep what was already decoded.
        long n = ov_read_float(&vf, &data, 4096, &section);
        if (n <= 0) break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < pcm.channels; ++c) pcm.samples.push_back(data[c][i]);
    }
    // Also closes the file that ov_fopen opened.
    ov_clear(&vf);
    return pcm;
}

Pcm decodeAac(const fs::path& file) {
    Pcm pcm;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty()) return pcm;
    NeAACDecHandle dec = NeAACDecOpen();
    NeAACDecConfigurationPtr cfg = NeAACDecGetCurrentConfiguration(dec);
    // Has to be set before decoding starts. The default output is 16-bit integers, which the cast
    // to float* below would misread.
    cfg->outputFormat = FAAD_FMT_FLOAT;
    NeAACDecSetConfiguration(dec, cfg);
    unsigned long rate = 0;
    unsigned char channels = 0;
    // Returns how many bytes to skip before the first frame, or a negative value on error.
    long used = NeAACDecInit(dec, bytes.data(), static_cast<unsigned long>(bytes.size()), &rate, &channels);
    if (used < 0) {
        NeAACDecClose(dec);
        return pcm;
    }
    size_t pos = static_cast<size_t>(used);
    while (pos < bytes.size()) {
        NeAACDecFrameInfo fi;
        auto* out = static_cast<float*>(
            NeAACDecDecode(dec, &fi, bytes.data() + pos, static_cast<unsigned long>(bytes.size() - pos)));
        // A call that consumed nothing would leave pos where it is and loop for ever.
        if (fi.error || fi.bytesconsumed == 0) break;
        pos += fi.bytesconsumed;
        // A frame may yield no output, as the first one can. fi.samples counts the samples of all
        // channels together, so it is not multiplied by the channel count.
        if (out) pcm.samples.insert(pcm.samples.end(), out, out + fi.samples);
        // Channels and rate come from the decoded frames, not from what NeAACDecInit reported.
        pcm.channels = fi.channels;
        pcm.rate = static_cast<long>(fi.samplerate);
    }
    NeAACDecClose(dec);
    return pcm;
}

float peak(const Pcm& p) {
    float m = 0;
    for (float v : p.samples) m = std::max(m, std::fabs(v));
    return m;
}

// How far one sample jumps from the one before, at its largest within the
// track (`inside`) and across the loop point (`seam`), on any channel.
struct Steps {
    float inside = 0, seam = 0;
};

// For one channel holding 0, 0.3, 0.1, inside is 0.3 and seam is |0 - 0.1| = 0.1. With channels
// set there must be at least one frame, or n - 1 would wrap round.
Steps steps(const Pcm& p) {
    Steps s;
    const size_t n = p.frames();
    for (int c = 0; c < p.channels; ++c) {
        for (size_t i = 1; i < n; ++i) s.inside = std::max(s.inside, std::fabs(p.at(i, c) - p.at(i - 1, c)));
        s.seam = std::max(s.seam, std::fabs(p.at(0, c) - p.at(n - 1, c)));
    }
    return s;
}

struct SoundCase {
    const char* file;
    double minSeconds, maxSeconds;
};

TEST(Sounds, DecodeWithTheGamesDecodersAtTheirLengths) {
    const SoundCase cases[] = {
        {"touch.ogg", 0.04, 0.10}, {"music.ogg", 30, 60},
        // AAC frames are 1024 samples: a short sound is padded up to whole frames.
        {"touch.aac", 0.04, 0.12}, {"music.aac", 30, 60},
    };
    for (const auto& c : cases) {
        fs::path file = kRoot / "assets/audio" / c.file;
        bool aac = fs::path(c.file).extension() == ".aac";
        Pcm pcm = aac ? decodeAac(file) : decodeOgg(file);
        // Stops here on a failed decode, when the rate may still be 0 and the division below would
        // be meaningless.
        ASSERT_GT(pcm.frames(), 0u) << c.file << " does not decode";
        EXPECT_EQ(pcm.rate, 44100) << c.file;
        double seconds = double(pcm.frames()) / double(pcm.rate);
        EXPECT_GE(seconds, c.minSeconds) << c.file;
        // With 1024 samples to a frame, the 0.12 s limit for touch.aac allows five AAC frames:
        // 5120 / 44100 is about 0.116 s.
        EXPECT_LE(seconds, c.maxSeconds) << c.file;
        EXPECT_LT(peak(pcm), 0.99f) << c.file << " clips";
        EXPECT_GT(peak(pcm), 0.2f) << c.file << " is nearly silent";
        EXPECT_LT(fs::file_size(file), 600u * 1024) << c.file;
    }
}

TEST(Sounds, TheTouchClickStartsAndEndsInSilence) {
    Pcm pcm = decodeOgg(kRoot / "assets/audio/touch.ogg");
    ASSERT_GT(pcm.frames(), 100u);
    for (int c = 0; c < pcm.channels; ++c) {
        // A sound that begins or stops far from zero makes a jump against the silence around it,
        // which is heard as an extra click.
        EXPECT_LT(std::fabs(pcm.at(0, c)), 0.05f);
        EXPECT_LT(std::fabs(pcm.at(pcm.frames() - 1, c)), 0.02f);
    }
}

TEST(Sounds, TheMusicLoopsWithoutAJumpAtTheSeam) {
    for (const char* file : {"music.ogg", "music.aac"}) {
        Pcm pcm = (fs::path(file).extension() == ".aac") ? decodeAac(kRoot / "assets/audio" / file)
                                                        : decodeOgg(kRoot / "assets/audio" / file);
        // Asks for more than one second, so that the largest step inside is measured over real
        // music.
        ASSERT_GT(pcm.frames(), 44100u) << file;
        EXPECT_EQ(pcm.channels, 2) << file;
        // The limit is relative to the music: if its largest step is 0.2, the seam must stay below
        // 0.05.
        Steps s = steps(pcm);
        // A click is a jump well beyond what the music itself ever does.
        EXPECT_LT(s.seam, 0.25f * s.inside) << file << ": seam step " << s.seam << ", largest step inside "
                                             << s.inside;
    }
}

TEST(Sounds, BothMusicFilesHoldTheSameLoop) {
    // Android plays the Ogg and the others the AAC: they must last alike,
    // so the loop point falls at the same place.
    Pcm ogg = decodeOgg(kRoot / "assets/audio/music.ogg");
    Pcm aac = decodeAac(kRoot / "assets/audio/music.aac");
    // Checking one file is enough: without it two failed decodes would match at 0 frames, and with
    // it the equality below rules out an empty AAC.
    ASSERT_GT(ogg.frames(), 0u);
    // Equal to the exact frame, with no tolerance. AAC decodes in whole frames, so the loop's
    // length has to fit a whole number of them.
    EXPECT_EQ(aac.frames(), ogg.frames());
}

}  // namespace
