/*
 * Converts between Raster, with four bytes per pixel, and PNG or JPEG files through libpng and
 * libjpeg. Each function opens its file, sets up the library, moves the rows across and tears the
 * library down again. Both libraries report errors by longjmp, so each function has a setjmp
 * branch that frees the library state and turns the error into std::runtime_error. The file closes
 * itself through FilePtr on every way out.
 */
#include "baker/lib/ImageFile.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/JpegErrorTrap.h"

namespace zindo::tools {

namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f != nullptr) {
            std::fclose(f);
        }
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Returns an open file or throws, so callers need no null check.
FilePtr openFile(const std::filesystem::path& path, const char* mode) {
    FilePtr f(std::fopen(path.c_str(), mode));
    if (!f) {
        throw std::runtime_error("cannot open " + path.string());
    }
    return f;
}

}  // namespace

void ImageFile::writePng(const std::filesystem::path& path, const Raster& image) {
    // Checked before opening, because "wb" would already have emptied an existing file.
    if (image.empty()) {
        throw std::runtime_error("empty picture for " + path.string());
    }
    FilePtr f = openFile(path, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        // Also covers the case where png was created but info was not.
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed to start for " + path.string());
    }
    // Built ahead of setjmp, since a longjmp must not skip the destructor of an object created
    // after it. The pointers refer straight into the image, so no pixels are copied.
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(image.pixel(0, y));
    }
    // Errors from the png_ calls below come back here. The write struct is freed by hand, and the
    // throw then unwinds the C++ objects.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write PNG " + path.string());
    }
    png_init_io(png, f.get());
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()),
                 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A full disk may show only when buffered data goes out, and the result of fclose() in
    // FileCloser is not looked at.
    if (std::fflush(f.get()) != 0) {
        throw std::runtime_error("cannot write PNG " + path.string());
    }
}

Raster ImageFile::readPng(const std::filesystem::path& path) {
    FilePtr f = openFile(path, "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("libpng failed to start for " + path.string());
    }
    // Declared before setjmp although filled later, for the same reason as the row pointers in
    // writePng().
    Raster out;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("cannot read PNG " + path.string());
    }
    png_init_io(png, f.get());
    png_read_info(png, info);
    // These four requests bring every PNG kind to 8-bit RGBA: palettes and low bit depths are
    // expanded, 16 bits are cut to 8, grey becomes RGB, and pictures without alpha get 0xFF. They
    // must precede png_read_update_info(), which puts them into effect.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const int w = static_cast<int>(png_get_image_width(png, info));
    const int h = static_cast<int>(png_get_image_height(png, info));
    out = Raster(w, h);
    rows.resize(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        // libpng decodes directly into the Raster, which works because its rows now have the same
        // four-byte layout.
        rows[static_cast<std::size_t>(y)] = out.pixel(0, y);
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

// JPEG has no alpha, so each pixel is blended over `background`, given as 0xRRGGBB.
void ImageFile::writeJpeg(const std::filesystem::path& path, const Raster& image, int quality,
                          unsigned background) {
    if (image.empty()) {
        throw std::runtime_error("empty picture for " + path.string());
    }
    FilePtr f = openFile(path, "wb");
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width()) * 3);
    jpeg_compress_struct cinfo{};
    fw::JpegErrorTrap err{};
    // Installed before jpeg_create_compress(), as that call can fail too. The zeroed cinfo lets
    // the error branch destroy it even then.
    cinfo.err = err.install();
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        throw std::runtime_error("cannot write JPEG " + path.string() + ": " + err.message);
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f.get());
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs the input colour space set beforehand, and has to come before the quality, which it
    // would otherwise reset.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const unsigned bg[3] = {(background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF};
    // jpeg_write_scanlines() advances next_scanline, so the library's own counter drives the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                // Adding 127 rounds to nearest. Value 200 with alpha 128 over 255 gives (25600 +
                // 32385 + 127) / 255 = 227, and alpha 255 returns the value unchanged.
                row[static_cast<std::size_t>(x) * 3 + c] =
                    static_cast<unsigned char>((p[c] * p[3] + bg[c] * (255 - p[3]) + 127) / 255);
            }
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

Raster ImageFile::readJpeg(const std::filesystem::path& path) {
    FilePtr f = openFile(path, "rb");
    jpeg_decompress_struct cinfo{};
    fw::JpegErrorTrap err{};
    cinfo.err = err.install();
    Raster out;
    std::vector<unsigned char> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        throw std::runtime_error("cannot read JPEG " + path.string() + ": " + err.message);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f.get());
    jpeg_read_header(&cinfo, TRUE);
    // Has to follow jpeg_read_header(), which sets a default, and precede the start of
    // decompression.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The output size is read only after jpeg_start_decompress(), which settles it.
    out = Raster(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    // libjpeg delivers three bytes per pixel and the Raster holds four, so each row passes through
    // this buffer.
    row.resize(static_cast<std::size_t>(cinfo.output_width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rp = row.data();
        jpeg_read_scanlines(&cinfo, &rp, 1);
        for (int x = 0; x < out.width(); ++x) {
            std::uint8_t* d = out.pixel(x, y);
            d[0] = row[static_cast<std::size_t>(x) * 3];
            d[1] = row[static_cast<std::size_t>(x) * 3 + 1];
            d[2] = row[static_cast<std::size_t>(x) * 3 + 2];
            // JPEG pictures are fully opaque.
            d[3] = 255;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

}  // namespace zindo::tools
