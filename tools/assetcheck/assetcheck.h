// Checks that the pictures the game opens are all there: each at 1x, @2x and
// @4x, each of the kind its name says (PNG or JPEG) and exactly its logical
// size times the scale in pixels.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace roomescape::assetcheck {

inline constexpr int kScales[] = {1, 2, 4};

enum class ImageFormat { Png, Jpeg };

struct ImageInfo {
    ImageFormat format;
    int width = 0;
    int height = 0;
    bool alpha = false;  // PNG with an alpha channel (JPEG never has one)
};

// Reads only the file's header. On failure returns nothing and, when `why`
// is given, says what was wrong ("no such file", "not a PNG or JPEG" ...).
std::optional<ImageInfo> readImageInfo(const std::filesystem::path& file, std::string* why = nullptr);

// A picture as the game asks for it: its path under the assets root
// ("assets/numpad/clear.png") and its logical size in content units.
struct Picture {
    std::string path;
    int width = 0;
    int height = 0;
};

// "assets/a/b.png" at scale 2 is "assets/a/b@2x.png"; scale 1 is the path itself.
std::string variantPath(const std::string& path, int scale);

struct Problem {
    std::string file;     // the variant's path under the root
    std::string message;  // what is wrong with it
};

// Every problem of every variant of every picture; empty when all is well.
// `root` is the folder that holds assets/.
std::vector<Problem> checkPictures(const std::filesystem::path& root,
                                   const std::vector<Picture>& pictures);

// Reads a list of pictures, one a line: "assets/home.png 57 57". Blank lines
// and lines starting with '#' are skipped. A malformed line is an error
// (returns nothing, `error` names the line).
std::optional<std::vector<Picture>> readPictureList(std::istream& in, std::string* error = nullptr);

std::string describe(const Problem& problem);  // "assets/x@2x.png: 100x100, expected 114x114"

}  // namespace roomescape::assetcheck
