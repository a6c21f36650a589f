// synth OUT_DIR: writes touch.ogg, music.ogg and, for the AAC encoder,
// touch.wav and music.wav into OUT_DIR. tools/synth/make-sounds.sh runs it.

#include "synth.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: synth OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // Given an error_code, this reports failure through ec instead of throwing; a directory that
    // already exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "synth: " << dir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    struct Job {
        const char* name;
        synth::Channels audio;
        float quality;
    };
    // Both sounds are synthesized in memory before the first file is written. The quality figure
    // goes to the Ogg encoder alone.
    Job jobs[] = {{"touch", synth::touchClick(), 0.4f}, {"music", synth::music(), 0.1f}};
    for (const auto& job : jobs) {
        std::string error;
        const std::string base = (dir / job.name).string();
        // A failed WAV skips its Ogg, so error describes the write that failed; files finished
        // earlier stay in place.
        if (!synth::writeWav(base + ".wav", job.audio, &error) ||
            !synth::writeOgg(base + ".ogg", job.audio, job.quality, &error)) {
            std::cerr << "synth: " << error << "\n";
            return 1;
        }
    }
    return 0;
}
