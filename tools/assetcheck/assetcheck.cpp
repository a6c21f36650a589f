/*
 * Measures pictures from their headers and compares them with what a list promises.
 * readPictureList turns text into Picture entries; checkPictures names each scale's file with
 * variantPath, has readImageInfo open it, and gathers mismatches as Problem values instead of
 * stopping at the first. readImageInfo picks the PNG or JPEG reader by the leading bytes, not by
 * the name, which is what lets checkPictures notice a wrong extension. Pixel data is not decoded,
 * so a match says nothing about the rest of the file.
 */
#include "assetcheck.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <istream>
#include <sstream>

namespace roomescape::assetcheck {

namespace {

std::optional<ImageInfo> fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return std::nullopt;
}

// Each byte is widened to 32 unsigned bits before its shift; as a plain int, a first byte of 0x80
// or more would run into the sign bit.
std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

std::optional<ImageInfo> readPng(std::istream& in, std::string* why) {
    // Signature (8), then the IHDR chunk: length (4), type (4), width, height,
    // bit depth, colour type.
    std::array<unsigned char, 26> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size()))
        return fail(why, "truncated PNG header");
    if (std::string_view(reinterpret_cast<const char*>(h.data() + 12), 4) != "IHDR")
        return fail(why, "PNG without an IHDR chunk first");
    ImageInfo info{ImageFormat::Png, int(be32(h.data() + 16)), int(be32(h.data() + 20)), false};
    // Colour types 4 (grey with alpha) and 6 (RGBA) have an alpha channel; palette transparency,
    // held in a later chunk, does not count here.
    unsigned colourType = h[25];
    info.alpha = colourType == 4 || colourType == 6;
    return info;
}

std::optional<ImageInfo> readJpeg(std::istream& in, std::string* why) {
    in.seekg(2);
    for (;;) {
        int c = in.get();
        if (c == EOF) return fail(why, "JPEG without a frame header");
        if (c != 0xFF) return fail(why, "damaged JPEG (expected a marker)");
        int marker;
        // Any number of 0xFF fill bytes may come before a marker's code, so the first other byte
        // is the code.
        do marker = in.get();
        while (marker == 0xFF);
        if (marker == EOF) return fail(why, "truncated JPEG");
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        unsigned char len[2];
        if (!in.read(reinterpret_cast<char*>(len), 2)) return fail(why, "truncated JPEG");
        int length = (len[0] << 8) | len[1];
        if (length < 2) return fail(why, "damaged JPEG (bad segment length)");
        // C0 to CF are frame headers, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // conditioning).
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                     marker != 0xCC;
        if (frame) {
            // Sample precision, then height before width, both big-endian: 08 00 39 00 72 is 57
            // high and 114 wide.
            unsigned char f[5];
            if (!in.read(reinterpret_cast<char*>(f), 5)) return fail(why, "truncated JPEG");
            return ImageInfo{ImageFormat::Jpeg, (f[3] << 8) | f[4], (f[1] << 8) | f[2], false};
        }
        // Compressed data follows the start of scan, so there are no more plain segments to step
        // over.
        if (marker == 0xDA) return fail(why, "JPEG without a frame header");
        // The length counts its own two bytes, which are already read: a length of 16 leaves 14 to
        // skip.
        in.seekg(length - 2, std::ios::cur);
        if (!in) return fail(why, "truncated JPEG");
    }
}

bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::optional<ImageInfo> readImageInfo(const std::filesystem::path& file, std::string* why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail(why, "no such file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(why, "cannot open the file");
    unsigned char magic[8] = {};
    in.read(reinterpret_cast<char*>(magic), 8);
    std::streamsize got = in.gcount();
    // A file shorter than 8 bytes leaves the stream failed, and the readers need it usable; `got`
    // keeps how much really arrived.
    in.clear();
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got == 8 && std::equal(magic, magic + 8, kPng)) {
        in.seekg(0);
        return readPng(in, why);
    }
    if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
        return readJpeg(in, why);
    return fail(why, "not a PNG or JPEG file");
}

std::string variantPath(const std::string& path, int scale) {
    if (scale == 1) return path;
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + "@" + std::to_string(scale) + "x";
    return path.substr(0, dot) + "@" + std::to_string(scale) + "x" + path.substr(dot);
}

std::vector<Problem> checkPictures(const std::filesystem::path& root,
                                   const std::vector<Picture>& pictures) {
    std::vector<Problem> problems;
    for (const auto& pic : pictures) {
        std::optional<ImageFormat> expected;
        if (endsWith(pic.path, ".png")) expected = ImageFormat::Png;
        if (endsWith(pic.path, ".jpg") || endsWith(pic.path, ".jpeg")) expected = ImageFormat::Jpeg;
        for (int scale : kScales) {
            std::string rel = variantPath(pic.path, scale);
            std::string why;
            auto info = readImageInfo(root / rel, &why);
            if (!info) {
                problems.push_back({rel, why});
                continue;
            }
            // Unlike an unreadable file, a wrong name or kind does not end the checks for this
            // variant, so one file can yield a second problem for its size.
            if (!expected) {
                problems.push_back({rel, "its name ends in neither .png nor .jpg"});
            } else if (info->format != *expected) {
                problems.push_back({rel, *expected == ImageFormat::Png
                                             ? "named .png but holds a JPEG"
                                             : "named .jpg but holds a PNG"});
            }
            int w = pic.width * scale, h = pic.height * scale;
            if (info->width != w || info->height != h) {
                std::ostringstream m;
                m << info->width << "x" << info->height << " pixels, expected " << w << "x" << h;
                problems.push_back({rel, m.str()});
            }
        }
    }
    return problems;
}

std::optional<std::vector<Picture>> readPictureList(std::istream& in, std::string* error) {
    std::vector<Picture> out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        Picture p;
        std::string extra;
        // The attempt to read a fourth word must fail, so "a.png 57 57 9" is rejected, as is a
        // path containing a space.
        if (!(words >> p.path >> p.width >> p.height) || (words >> extra) || p.width <= 0 ||
            p.height <= 0) {
            if (error)
                *error = "line " + std::to_string(number) + ": expected \"PATH WIDTH HEIGHT\", got \"" +
                         line + "\"";
            return std::nullopt;
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::string describe(const Problem& problem) { return problem.file + ": " + problem.message; }

}  // namespace roomescape::assetcheck
