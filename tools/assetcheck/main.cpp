// assetcheck ROOT LIST: checks every picture of LIST ("assets/home.png 57 57"
// a line) under ROOT, the folder that holds assets/. Prints one line per
// problem and exits 1 if there was any, 2 for a bad command line or list.

#include "assetcheck.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: assetcheck ROOT LIST\n";
        return 2;
    }
    std::ifstream list(argv[2]);
    if (!list) {
        std::cerr << "assetcheck: cannot open " << argv[2] << "\n";
        return 2;
    }
    std::string error;
    auto pictures = roomescape::assetcheck::readPictureList(list, &error);
    if (!pictures) {
        std::cerr << "assetcheck: " << argv[2] << ": " << error << "\n";
        return 2;
    }
    auto problems = roomescape::assetcheck::checkPictures(argv[1], *pictures);
    for (const auto& p : problems) std::cerr << roomescape::assetcheck::describe(p) << "\n";
    if (!problems.empty()) return 1;
    std::cout << "assetcheck: " << pictures->size() << " pictures, all present at 1x, @2x and @4x\n";
    return 0;
}
