#include "synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>

namespace synth {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds `length` samples of `voice(t)` into a buffer that is a circle: what
// falls past the end wraps round to the start.
void addWrapped(std::vector<float>& buf, double startSec, double lengthSec,
                const std::function<double(double)>& voice) {
    const long n = static_cast<long>(buf.size());
    const long start = std::lround(startSec * kRate);
    const long len = std::lround(lengthSec * kRate);
    for (long i = 0; i < len; ++i) {
        long at = ((start + i) % n + n) % n;
        buf[static_cast<size_t>(at)] += static_cast<float>(voice(double(i) / kRate));
    }
}

// Runs a stateful effect twice round the circle and keeps the second lap:
// by then its state (echoes, reverb) is what the end of the loop leaves, so
// the output is seamless too.
template <class Effect>
std::vector<float> periodic(const std::vector<float>& in, Effect effect) {
    const size_t n = in.size();
    std::vector<float> out(n);
    for (size_t lap = 0; lap < 2; ++lap)
        for (size_t i = 0; i < n; ++i) {
            float y = effect(in[i]);
            if (lap == 1) out[i] = y;
        }
    return out;
}

struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float feedback, damp, low = 0;
    Comb(size_t len, float fb, float d) : line(len), feedback(fb), damp(d) {}
    float operator()(float x) {
        float y = line[pos];
        low = y * (1 - damp) + low * damp;
        line[pos] = x + low * feedback;
        pos = (pos + 1) % line.size();
        return y;
    }
};

struct Allpass {
    std::vector<float> line;
    size_t pos = 0;
    float feedback;
    Allpass(size_t len, float fb) : line(len), feedback(fb) {}
    float operator()(float x) {
        float b = line[pos];
        float y = b - x;
        line[pos] = x + b * feedback;
        pos = (pos + 1) % line.size();
        return y;
    }
};

// A small room reverb: four damped combs into two allpasses. `spread`
// lengthens the delays for the right channel so the two sides differ.
struct Reverb {
    std::vector<Comb> combs;
    std::vector<Allpass> passes;
    explicit Reverb(size_t spread) {
        for (size_t d : {1557u, 1617u, 1491u, 1422u, 1277u, 1356u})
            combs.emplace_back(d + spread, 0.86f, 0.25f);
        for (size_t d : {556u, 441u}) passes.emplace_back(d + spread, 0.5f);
    }
    float operator()(float x) {
        float s = 0;
        for (auto& c : combs) s += c(x * 0.12f);
        for (auto& a : passes) s = a(s);
        return s;
    }
};

// A delay with feedback, for the bells' echo.
struct Echo {
    std::vector<float> line;
    size_t pos = 0;
    float feedback;
    Echo(size_t len, float fb) : line(len), feedback(fb) {}
    float operator()(float x) {
        float y = line[pos];
        line[pos] = x + y * feedback;
        pos = (pos + 1) % line.size();
        return y;
    }
};

double smoothStep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// A warm pad tone: a few harmonics falling away fast, like a soft string
// section heard through a wall.
double padWave(double phase) {
    double s = 0;
    for (int k = 1; k <= 6; ++k) s += std::sin(phase * k) / (k * k);
    return s;
}

}  // namespace

Channels touchClick() {
    const double length = 0.060;
    const size_t n = static_cast<size_t>(length * kRate);
    std::vector<float> out(n);
    std::uint32_t noise = 12345;
    double lowNoise = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        noise = noise * 1664525u + 1013904223u;
        double white = (double(noise >> 8) / double(1 << 24)) * 2 - 1;
        lowNoise += (white - lowNoise) * 0.35;  // soften the hiss
        double body = 0.55 * std::sin(kTau * 1250 * t) * std::exp(-t / 0.007) +
                      0.45 * std::sin(kTau * 620 * t) * std::exp(-t / 0.014) +
                      0.20 * std::sin(kTau * 2600 * t) * std::exp(-t / 0.003) +
                      0.25 * lowNoise * std::exp(-t / 0.0025);
        double attack = smoothStep(t / 0.0015);          // no hard edge at the start
        double tail = smoothStep((length - t) / 0.015);  // and none at the end
        out[i] = static_cast<float>(body * attack * tail);
    }
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    for (float& v : out) v *= 0.7f / peak;
    return {out};
}

Channels music() {
    // 64 beats at about 80 to the minute, trimmed to whole 1024-sample frames.
    const size_t frames = static_cast<size_t>(48.0 * kRate) / 1024;
    const size_t n = frames * 1024;
    const double loop = double(n) / kRate;
    const double beat = loop / 64;

    std::vector<float> padL(n), padR(n), bass(n), bells(n), drone(n);

    // Two bars a chord: Am(add9) F(maj7) Dm(9) E(7), twice over; the E leads
    // back into the Am at the top of the loop.
    const std::vector<std::vector<int>> chords = {
        {57, 60, 64, 71}, {53, 57, 60, 64}, {50, 53, 57, 64}, {52, 56, 59, 62},
        {57, 60, 64, 71}, {53, 57, 60, 66}, {50, 53, 57, 65}, {52, 56, 59, 62},
    };
    const int roots[] = {45, 41, 38, 40, 45, 41, 38, 40};
    const double chordLen = 8 * beat;
    for (size_t c = 0; c < chords.size(); ++c) {
        const double start = c * chordLen;
        for (int note : chords[c]) {
            const double hz = midiToHz(note);
            // Three voices, slightly apart in pitch: left gets two, right two.
            for (int v = -1; v <= 1; ++v) {
                const double f = hz * std::pow(2.0, v * 6 / 1200.0);
                const double phase0 = 0.7 * (note + v);
                auto voice = [=](double t) {
                    double env = smoothStep(t / 1.6) * (1 - smoothStep((t - chordLen) / 2.2));
                    return 0.05 * env * padWave(kTau * f * t + phase0);
                };
                const double span = chordLen + 2.2;
                if (v <= 0) addWrapped(padL, start, span, voice);
                if (v >= 0) addWrapped(padR, start, span, voice);
            }
        }
        // A soft bass note on the chord's first beat and a quieter one halfway.
        const double f = midiToHz(roots[c]);
        for (int hit = 0; hit < 2; ++hit) {
            const double amp = hit == 0 ? 0.30 : 0.16;
            auto voice = [=](double t) {
                double env = smoothStep(t / 0.03) * std::exp(-t / 1.6);
                return amp * env * (std::sin(kTau * f * t) + 0.25 * std::sin(kTau * 2 * f * t));
            };
            addWrapped(bass, start + hit * 4 * beat, 4.5, voice);
        }
    }

    // A music-box melody on the pentatonic notes of A minor, with the E
    // chord's G sharp; it rests at the end of each half to breathe.
    const std::vector<std::pair<double, int>> melody = {
        {1, 76},  {2.5, 72}, {4, 69},  {6, 71},  {8, 72},    {9.5, 76}, {11, 77},
        {13, 76}, {16, 74},  {17.5, 77}, {19, 81}, {21, 76},  {22, 74},  {24, 71},
        {25.5, 76}, {27, 68}, {28, 71},  {32, 81}, {33.5, 76}, {35, 72},  {37, 76},
        {40, 77}, {41.5, 76}, {43, 72},  {45, 69}, {48, 74},   {49, 77},  {50.5, 81},
        {52, 79}, {54, 77},  {56, 76},  {57.5, 74}, {59, 71},  {60, 68},  {61.5, 71},
    };
    for (auto [at, note] : melody) {
        const double f = midiToHz(note);
        auto voice = [=](double t) {
            double env = smoothStep(t / 0.004) * std::exp(-t / 1.1);
            double index = 2.2 * std::exp(-t / 0.35);
            return 0.22 * env * std::sin(kTau * f * t + index * std::sin(kTau * 2 * f * t));
        };
        addWrapped(bells, at * beat, 4.0, voice);
    }

    // A low open fifth under everything that swells and fades twice a loop.
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double swell = 0.55 + 0.45 * std::sin(kTau * 2 * t / loop);
        drone[i] = static_cast<float>(
            0.05 * swell *
            (std::sin(kTau * midiToHz(33) * t * 1.0) + 0.6 * std::sin(kTau * midiToHz(40) * t)));
    }
    // The drone's frequencies do not divide the loop, so blend its last
    // second into the first to close the circle.
    {
        const size_t fade = kRate;
        std::vector<float> d = drone;
        for (size_t i = 0; i < fade; ++i) {
            double w = smoothStep(double(i) / fade);
            // At the start, mix in the continuation of the end's waveform.
            double t = loop + double(i) / kRate;
            double swell = 0.55 + 0.45 * std::sin(kTau * 2 * t / loop);
            double cont = 0.05 * swell *
                          (std::sin(kTau * midiToHz(33) * t) + 0.6 * std::sin(kTau * midiToHz(40) * t));
            d[i] = static_cast<float>(w * drone[i] + (1 - w) * cont);
        }
        drone = d;
    }

    const size_t echoLen = static_cast<size_t>(0.75 * beat * kRate);
    std::vector<float> echoL = periodic(bells, Echo(echoLen, 0.38f));
    std::vector<float> echoR = periodic(bells, Echo(echoLen * 2, 0.30f));

    std::vector<float> dryL(n), dryR(n);
    for (size_t i = 0; i < n; ++i) {
        dryL[i] = padL[i] + bass[i] + drone[i] + bells[i] * 0.9f + echoL[i] * 0.45f;
        dryR[i] = padR[i] + bass[i] + drone[i] + bells[i] * 0.9f + echoR[i] * 0.45f;
    }
    std::vector<float> wetL = periodic(dryL, Reverb(0));
    std::vector<float> wetR = periodic(dryR, Reverb(23));

    Channels out(2, std::vector<float>(n));
    float peak = 0;
    for (size_t i = 0; i < n; ++i) {
        out[0][i] = dryL[i] * 0.75f + wetL[i] * 0.9f;
        out[1][i] = dryR[i] * 0.75f + wetR[i] * 0.9f;
        peak = std::max({peak, std::fabs(out[0][i]), std::fabs(out[1][i])});
    }
    for (auto& ch : out)
        for (float& v : ch) v *= 0.7f / peak;
    return out;
}

bool writeWav(const std::string& path, const Channels& audio, std::string* error) {
    const std::uint32_t channels = static_cast<std::uint32_t>(audio.size());
    const std::uint32_t frames = static_cast<std::uint32_t>(audio.at(0).size());
    const std::uint32_t dataBytes = frames * channels * 2;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = path + ": cannot open for writing";
        return false;
    }
    auto u32 = [&](std::uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](std::uint32_t v) {
        unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(channels);
    u32(kRate);
    u32(kRate * channels * 2);
    u16(channels * 2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i)
        for (const auto& ch : audio) {
            float v = std::clamp(ch[i], -1.0f, 1.0f);
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
        }
    bool ok = !std::ferror(f);
    ok = (std::fclose(f) == 0) && ok;
    if (!ok && error) *error = path + ": write error";
    return ok;
}

bool writeOgg(const std::string& path, const Channels& audio, float quality, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = path + ": cannot open for writing";
        return false;
    }
    const int channels = static_cast<int>(audio.size());
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, kRate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        if (error) *error = path + ": the Vorbis encoder refused these settings";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x52455343);  // fixed serial: the same sound gives the same file

    bool ok = true;
    auto writePage = [&](const ogg_page& og) {
        ok = ok && std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), f) ==
                       static_cast<size_t>(og.header_len);
        ok = ok && std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), f) ==
                       static_cast<size_t>(og.body_len);
    };

    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);

    const size_t frames = audio[0].size();
    const size_t chunk = 4096;
    ogg_packet op;
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) writePage(og);
            }
        }
    };
    for (size_t at = 0; at < frames; at += chunk) {
        const size_t count = std::min(chunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(count));
        for (int c = 0; c < channels; ++c)
            std::copy_n(audio[static_cast<size_t>(c)].begin() + static_cast<long>(at), count,
                        buffer[c]);
        vorbis_analysis_wrote(&vd, static_cast<int>(count));
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    ok = (std::fclose(f) == 0) && ok;
    if (!ok && error) *error = path + ": write error";
    return ok;
}

}  // namespace synth
