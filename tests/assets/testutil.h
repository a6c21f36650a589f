// Helpers shared by the asset pipeline tests: a scratch folder that cleans
// up after itself, and reading back the pixels of a PNG.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace assettest {

class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "assettest-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

    // Writes a file (making its folders) and returns its path.
    std::filesystem::path write(const std::string& rel, const std::string& text) const {
        auto p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    std::filesystem::path path_;
};

struct Rgba {
    int r, g, b, a;
};

// The pixels of a PNG file, straight (not premultiplied) RGBA.
class PngPixels {
public:
    explicit PngPixels(const std::filesystem::path& file)
        : surface_(cairo_image_surface_create_from_png(file.c_str())) {}
    ~PngPixels() { cairo_surface_destroy(surface_); }
    PngPixels(const PngPixels&) = delete;
    PngPixels& operator=(const PngPixels&) = delete;

    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }

    Rgba at(int x, int y) const {
        const auto* row = cairo_image_surface_get_data(surface_) +
                          static_cast<size_t>(y) * static_cast<size_t>(cairo_image_surface_get_stride(surface_));
        std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        int a = static_cast<int>(p >> 24);
        auto un = [a](std::uint32_t c) { return a == 0 ? 0 : static_cast<int>((c * 255 + a / 2) / a); };
        return {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), a};
    }

private:
    cairo_surface_t* surface_;
};

}  // namespace assettest
