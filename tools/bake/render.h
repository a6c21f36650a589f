// Rasterizing a composed picture at its three scales and writing the files.
#pragma once

#include "compose.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bake {

// Every picture is baked at 1x, @2x and @4x of its logical size.
inline constexpr int kScales[] = {1, 2, 4};
inline constexpr int kJpegQuality = 88;

enum class Format { Png, Jpeg };

// From the 1x output's extension: .png, or .jpg/.jpeg. Anything else throws.
Format formatFor(const std::filesystem::path& output);

// "rooms/a.jpg" with scale 2 gives "rooms/a@2x.jpg"; scale 1 gives the path itself.
std::filesystem::path variantPath(const std::filesystem::path& base, int scale);

// Draws the picture at `scale` times its logical size and encodes it. A JPEG
// has no alpha: the picture is laid over black, so a room drawing must cover
// its whole canvas.
std::vector<std::uint8_t> renderPicture(const Composed& picture, int scale, Format format,
                                        const std::string& sourceName);

// Draws the picture at exactly `width` x `height` pixels and encodes it: for
// pictures that come at sizes of their own, such as the desktop icon.
std::vector<std::uint8_t> renderPictureAt(const Composed& picture, int width, int height,
                                          Format format, const std::string& sourceName);

// Writes to a temporary file beside `path`, then renames it into place, so a
// reader sees the old file or the new one, never half of one.
void writeAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Renders every variant of every output first and writes only when all of
// them have been drawn, so a failing source leaves the old files untouched.
void bakePicture(const Composed& picture, const std::vector<std::filesystem::path>& outputs,
                 const std::string& sourceName);

// Writes each output once, `pixels` wide and as high as the picture's
// proportions give, with no @2x or @4x variant (the icon sizes of a desktop).
void bakePictureSized(const Composed& picture, int pixels,
                      const std::vector<std::filesystem::path>& outputs,
                      const std::string& sourceName);

}  // namespace bake
