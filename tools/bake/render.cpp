/*
 * Draws a composed SVG with librsvg onto a Cairo surface, encodes the pixels as PNG or JPEG in
 * memory, and writes the files. bakePicture produces the set of scales for each output,
 * bakePictureSized a single width; both go through renderPictureAt and then writeAtomically. Both
 * render everything before the first write, so a drawing or encoding error leaves existing files
 * untouched. The C encoders report errors by long jumps, which stay inside encodePng and
 * encodeJpeg; outside them failures travel as BakeError.
 */
#include "render.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>

#include <unistd.h>

#include <png.h>
// jpeglib.h wants size_t and FILE declared first.
#include <jpeglib.h>

namespace bake {

namespace fs = std::filesystem;

Format formatFor(const fs::path& output) {
    std::string ext = output.extension().string();
    // The cast to unsigned char matters because tolower is undefined for negative values, which
    // bytes of a non-ASCII extension can be.
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".png") return Format::Png;
    if (ext == ".jpg" || ext == ".jpeg") return Format::Jpeg;
    throw BakeError(output.string() + ": pictures are .png or .jpg, not \"" +
                    output.extension().string() + "\"");
}

fs::path variantPath(const fs::path& base, int scale) {
    if (scale == 1) return base;
    fs::path out = base;
    out.replace_filename(base.stem().string() + "@" + std::to_string(scale) + "x" +
                         base.extension().string());
    return out;
}

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Serves libpng both as output target and as error target; the message sits in a plain array so
// that it survives the jump out of the encoder.
struct PngSink {
    std::vector<std::uint8_t>* bytes;
    char message[200];
};

void pngAppend(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->bytes->insert(sink->bytes->end(), data, data + length);
}

// Nothing to flush in memory, but a null callback would make libpng fall back on its default,
// which treats the output pointer as a FILE.
void pngFlush(png_structp) {}

// libpng requires that an error handler does not return, hence the jump to the setjmp in encodePng
// once the message is saved.
void pngFail(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void pngWarn(png_structp, png_const_charp) {}

// Always 8-bit RGBA, whether or not the picture uses its alpha, so that every
// .png of the game is of one kind. Kept free of C++ objects with destructors:
// libpng reports errors by jumping out of here.
bool encodePng(const unsigned char* pixels, int width, int height, int stride, PngSink* sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, pngFail, pngWarn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    unsigned char* row = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width) * 4));
    if (!info || !row) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::free(row);
        return false;
    }
    // Errors in the libpng calls below land here. `row`, `png` and `info` are set before this
    // point and not changed until cleanup, so their values still hold after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::free(row);
        return false;
    }
    png_set_write_fn(png, sink, pngAppend, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Cairo stores each pixel as one 32-bit word in native byte order, so shifting the word
        // gives the right channels on any machine. Rows are `stride` bytes apart, which may be
        // more than width * 4.
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            pixels + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < width; ++x) {
            // Cairo keeps colours premultiplied by alpha; PNG wants them straight.
            std::uint32_t p = src[x];
            unsigned a = p >> 24;
            unsigned rgb[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
            // Adding a / 2 rounds to nearest: alpha 128 with stored 64 gives (64 * 255 + 64) / 128
            // = 128. Alpha 0 holds no colour and would divide by zero, so it becomes black.
            for (int c = 0; c < 3; ++c)
                row[x * 4 + c] =
                    static_cast<unsigned char>(a == 0 ? 0 : (rgb[c] * 255 + a / 2) / a);
            row[x * 4 + 3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::free(row);
    return true;
}

// `mgr` must stay the first member: libjpeg hands back a pointer to it, and jpegFail casts that to
// the whole struct to reach the jump buffer.
struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegFail(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

// Kept free of C++ objects with destructors: libjpeg reports errors by
// jumping out of here.
bool encodeJpeg(const unsigned char* pixels, int width, int height, int stride,
                unsigned char** outBuf, unsigned long* outSize, char* message) {
    jpeg_compress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegFail;
    errors.message[0] = 0;
    unsigned char* row = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width) * 3));
    if (!row) return false;
    // The text is copied to the caller's buffer because `errors` goes away with this function.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(row);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, outBuf, outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before; quality and coding
    // options come after, or the defaults would overwrite them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    // Computes Huffman tables for this picture instead of using the standard ones: a smaller file
    // with the same pixels, at the cost of an extra pass.
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (info.next_scanline < info.image_height) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            pixels + static_cast<size_t>(info.next_scanline) * static_cast<size_t>(stride));
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = src[x];  // opaque here, so premultiplying changed nothing
            row[x * 3 + 0] = static_cast<unsigned char>(p >> 16);
            row[x * 3 + 1] = static_cast<unsigned char>(p >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(p);
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::free(row);
    return true;
}

}  // namespace

std::vector<std::uint8_t> renderPicture(const Composed& picture, int scale, Format format,
                                        const std::string& sourceName) {
    return renderPictureAt(picture, picture.width * scale, picture.height * scale, format,
                           sourceName);
}

std::vector<std::uint8_t> renderPictureAt(const Composed& picture, int w, int h, Format format,
                                          const std::string& sourceName) {
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(picture.svg.data()), picture.svg.size(), &err);
    if (!handle) {
        std::string msg = sourceName + ": librsvg cannot read the drawing: " +
                          (err ? err->message : "unknown error");
        if (err) g_error_free(err);
        throw BakeError(msg);
    }
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handleOwner(handle, g_object_unref);

    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw BakeError(sourceName + ": cannot make a " + std::to_string(w) + "x" +
                        std::to_string(h) + " canvas");
    cairo_t* cr = cairo_create(surface.get());
    // JPEG has no alpha, so the drawing goes over black; this also makes the pixels opaque, which
    // encodeJpeg relies on when it skips the division by alpha. For PNG the new surface stays
    // transparent.
    if (format == Format::Jpeg) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    // Read before cairo_destroy, since the context cannot be asked afterwards.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (!ok || status != CAIRO_STATUS_SUCCESS) {
        std::string msg = sourceName + ": drawing failed: " +
                          (err ? err->message : cairo_status_to_string(status));
        if (err) g_error_free(err);
        throw BakeError(msg);
    }
    // Cairo requires a flush before the pixel memory is read directly, so that pending drawing has
    // reached it.
    cairo_surface_flush(surface.get());

    std::vector<std::uint8_t> bytes;
    unsigned char* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    if (format == Format::Png) {
        PngSink sink{&bytes, {0}};
        if (!encodePng(pixels, w, h, stride, &sink))
            throw BakeError(sourceName + ": PNG encoding failed: " + sink.message);
        return bytes;
    }
    // Starting from null makes jpeg_mem_dest allocate the buffer with malloc, so it is returned
    // with free once copied into `bytes`.
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {0};
    bool encoded = encodeJpeg(pixels, w, h, stride, &buf, &size, message);
    if (encoded) bytes.assign(buf, buf + size);
    std::free(buf);
    if (!encoded) throw BakeError(sourceName + ": JPEG encoding failed: " + message);
    return bytes;
}

void writeAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec)
            throw BakeError(path.string() + ": cannot make its folder: " + ec.message());
    }
    // Writing beside the target keeps both on one file system, where a rename swaps the file in as
    // one step and readers do not see it half written. The process id keeps parallel runs from
    // sharing a temporary file.
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing first pushes out buffered data, so the test below also catches a write that
        // fails only at that point, such as on a full disk.
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            throw BakeError(path.string() + ": cannot write the file");
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        // A separate code, so that removing the temporary file does not overwrite the rename error
        // reported next.
        std::error_code ignored;
        fs::remove(tmp, ignored);
        throw BakeError(path.string() + ": cannot put the file in place: " + ec.message());
    }
}

void bakePicture(const Composed& picture, const std::vector<fs::path>& outputs,
                 const std::string& sourceName) {
    if (outputs.empty()) throw BakeError(sourceName + ": no output given");
    // Each scale and format is rendered once however many outputs share it: two .png outputs mean
    // one render per scale, written twice. `writes` points into this map, which works because
    // std::map does not move its elements on insertion.
    std::map<std::pair<int, Format>, std::vector<std::uint8_t>> encoded;
    std::vector<std::pair<fs::path, const std::vector<std::uint8_t>*>> writes;
    for (const auto& out : outputs) {
        Format f = formatFor(out);
        for (int scale : kScales) {
            auto key = std::make_pair(scale, f);
            auto it = encoded.find(key);
            if (it == encoded.end())
                it = encoded.emplace(key, renderPicture(picture, scale, f, sourceName)).first;
            writes.emplace_back(variantPath(out, scale), &it->second);
        }
    }
    for (const auto& [path, bytes] : writes) writeAtomically(path, *bytes);
}

void bakePictureSized(const Composed& picture, int pixels, const std::vector<fs::path>& outputs,
                      const std::string& sourceName) {
    if (outputs.empty()) throw BakeError(sourceName + ": no output given");
    if (pixels < 1 || pixels > 16384 || picture.width < 1 || picture.height < 1)
        throw BakeError(sourceName + ": cannot bake at " + std::to_string(pixels) + " pixels");
    // Half the width is added to round to nearest: a 57 by 40 picture at 256 pixels gives (10240 +
    // 28) / 57 = 180, where plain division would give 179.
    const long height = (static_cast<long>(pixels) * picture.height + picture.width / 2) /
                        picture.width;
    // A very flat picture can round to 0, as 4096 by 1 does at 16 pixels, so the height is held to
    // at least 1 and at most 16384.
    const int h = static_cast<int>(std::max(1L, std::min(height, 16384L)));
    std::map<Format, std::vector<std::uint8_t>> encoded;
    for (const auto& out : outputs) {
        Format f = formatFor(out);
        if (!encoded.count(f)) encoded.emplace(f, renderPictureAt(picture, pixels, h, f, sourceName));
    }
    // The lookup cannot miss, because the loop above stored an entry for the format of every
    // output.
    for (const auto& out : outputs) writeAtomically(out, encoded.at(formatFor(out)));
}

}  // namespace bake
