// bake: renders one picture source to its 1x, @2x and @4x files.
//
//   bake [--lib DIR] SOURCE.svg OUTPUT [OUTPUT...]
//   bake [--lib DIR] --size PIXELS SOURCE.svg OUTPUT [OUTPUT...]
//   bake [--lib DIR] --print SOURCE.svg
//
// OUTPUT is the 1x file (e.g. build/assets/home.png); the @2x and @4x files
// are written beside it. Its extension picks PNG (with alpha) or JPEG.
// --size writes each OUTPUT once, PIXELS wide (the height keeps the
// proportions) and with no variants: the desktop icon at its sizes.
// --print writes the composed drawing, props inlined, to standard output.

#include "compose.h"
#include "render.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

int usage() {
    std::cerr << "usage: bake [--lib DIR] SOURCE.svg OUTPUT [OUTPUT...]\n"
                 "       bake [--lib DIR] --size PIXELS SOURCE.svg OUTPUT [OUTPUT...]\n"
                 "       bake [--lib DIR] --print SOURCE.svg\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string lib = "art/lib";
    bool print = false;
    int size = 0;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lib") == 0) {
            if (++i == argc) return usage();
            lib = argv[i];
        } else if (std::strcmp(argv[i], "--size") == 0) {
            if (++i == argc) return usage();
            char* end = nullptr;
            const long n = std::strtol(argv[i], &end, 10);
            if (end == argv[i] || *end != 0 || n < 1 || n > 16384) {
                std::cerr << "bake: --size needs a number of pixels from 1 to 16384, not \""
                          << argv[i] << "\"\n";
                return 2;
            }
            size = static_cast<int>(n);
        } else if (std::strcmp(argv[i], "--print") == 0) {
            print = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage();
            return 0;
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            std::cerr << "bake: unknown option " << argv[i] << "\n";
            return usage();
        } else {
            args.emplace_back(argv[i]);
        }
    }
    if (args.empty() || (print ? args.size() != 1 : args.size() < 2)) return usage();
    if (print && size) return usage();

    try {
        bake::Composer composer(lib);
        bake::Composed picture = composer.composeFile(args[0]);
        if (print) {
            std::cout << picture.svg << "\n";
            return std::cout.good() ? 0 : 1;
        }
        std::vector<std::filesystem::path> outputs(args.begin() + 1, args.end());
        if (size)
            bake::bakePictureSized(picture, size, outputs, args[0]);
        else
            bake::bakePicture(picture, outputs, args[0]);
    } catch (const bake::BakeError& e) {
        std::cerr << "bake: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "bake: " << args[0] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
