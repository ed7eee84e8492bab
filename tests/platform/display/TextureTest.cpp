/*
 * Checks how textures are loaded, cut into regions and measured, using small PNG and JPEG files
 * written at run time by libpng and libjpeg. The fixture keeps these files in a temporary
 * directory made before a test and deleted after it. File tests write a good picture, then
 * truncate or alter its bytes and compare the outcome with the whole file. The region tests use
 * blank pixel buffers, because there only sizes and coordinates matter.
 */
#include "platform/display/Texture.h"

#include <gtest/gtest.h>

#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/display/Image.h"
#include "platform/display/ImageDecoder.h"

namespace {

namespace fs = std::filesystem;

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time from deleting
        // one another's files.
        dir_ = fs::temp_directory_path() / ("fw_texture_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> readBytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // 4 x 2: top row red, green, blue, transparent; bottom row white.
    static std::vector<std::uint8_t> samplePixels() {
        // Four RGBA bytes a pixel, row after row from the top. The distinct colours show up
        // swapped channels or rows, and the last pixel of the top row has zero alpha.
        std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            px.insert(px.end(), {255, 255, 255, 255});
        }
        return px;
    }

    void writePng(const std::string& name) const {
        png_image img;
        // libpng's simplified API needs the structure cleared before use, as its opaque pointer
        // must start out null.
        std::memset(&img, 0, sizeof img);
        img.version = PNG_IMAGE_VERSION;
        img.width = 4;
        img.height = 2;
        img.format = PNG_FORMAT_RGBA;
        auto px = samplePixels();
        // The first 0 says the samples are 8-bit already, and the second lets libpng work out the
        // row stride from width and format. A zero result means failure.
        ASSERT_NE(png_image_write_to_file(&img, path(name).c_str(), 0, px.data(), 0, nullptr), 0);
    }

    // Writes an 8 x 8 picture in one grey, 200 in each channel, so that lossy compression hardly
    // changes it. The name is used as given, which lets a JPEG carry a .png name.
    void writeJpeg(const std::string& name) const {
        FILE* f = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        jpeg_compress_struct c;
        jpeg_error_mgr err;
        // The error manager has to be in place before jpeg_create_compress, which already reports
        // through it.
        c.err = jpeg_std_error(&err);
        jpeg_create_compress(&c);
        jpeg_stdio_dest(&c, f);
        c.image_width = 8;
        c.image_height = 8;
        c.input_components = 3;
        c.in_color_space = JCS_RGB;
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, 100, TRUE);
        jpeg_start_compress(&c, TRUE);
        std::vector<std::uint8_t> row(8 * 3, 200);
        // jpeg_write_scanlines advances next_scanline itself, so the same row of 24 bytes is
        // written eight times.
        while (c.next_scanline < c.image_height) {
            JSAMPROW r = row.data();
            jpeg_write_scanlines(&c, &r, 1);
        }
        // Finishing writes out the buffered data and the end marker through f, so it must come
        // before the file is closed.
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        std::fclose(f);
    }

    fs::path dir_;
};

TEST_F(TextureTest, LoadsPngAndJpegAtAScale) {
    writePng("art.png");
    auto t = fw::Texture::fromFile(path("art.png"), 2.0);
    EXPECT_DOUBLE_EQ(t->width(), 2.0);
    EXPECT_DOUBLE_EQ(t->height(), 1.0);
    EXPECT_DOUBLE_EQ(t->nativeWidth(), 4.0);
    // A pixel reads as red, green, blue, alpha from the highest byte down: opaque red is
    // 0xFF0000FF. Scale 2 halves the size in points, 4 x 2 to 2 x 1, while pixel positions still
    // count in the file's own pixels.
    EXPECT_EQ(t->data()->pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(t->data()->pixel(3, 0), 0x00000000u);
    EXPECT_EQ(t->data()->pixel(2, 1), 0xFFFFFFFFu);

    // The format is told by the content, not the name.
    writeJpeg("photo.png");
    auto j = fw::Texture::fromFile(path("photo.png"));
    EXPECT_DOUBLE_EQ(j->width(), 8.0);
    std::uint32_t p = j->data()->pixel(4, 4);
    // The top byte is red, and a difference of 2 allows for JPEG rounding. JPEG has no alpha, so
    // the low byte must come out as 255.
    EXPECT_NEAR(static_cast<int>(p >> 24), 200, 2);
    EXPECT_EQ(p & 0xFFu, 0xFFu);
}

TEST_F(TextureTest, BadFilesGiveAnErrorNamingTheFile) {
    writePng("good.png");
    auto good = readBytes("good.png");
    writeBytes("empty.png", {});
    writeBytes("text.png", {'h', 'e', 'l', 'l', 'o'});
    // Forty bytes cover the 8-byte PNG signature and the 25-byte header chunk, then stop inside
    // the next chunk's header, so the size is readable but no pixel data is there.
    writeBytes("truncated.png", std::vector<std::uint8_t>(good.begin(), good.begin() + 40));
    writeJpeg("good.jpg");
    auto jpg = readBytes("good.jpg");
    writeBytes("truncated.jpg", std::vector<std::uint8_t>(jpg.begin(), jpg.begin() + 30));
    std::vector<std::uint8_t> flipped = good;
    // Starting at byte 40 and sparing the last 12 keeps the signature, the header chunk and the
    // closing IEND chunk whole. The damage lies between them, where a check of the two ends would
    // miss it.
    for (std::size_t i = 40; i < flipped.size() - 12; ++i) {
        flipped[i] ^= 0x5A;
    }
    writeBytes("scrambled.png", flipped);
    for (const char* name :
         {"missing.png", "empty.png", "text.png", "truncated.png", "truncated.jpg", "scrambled.png"}) {
        SCOPED_TRACE(name);
        try {
            fw::Texture::fromFile(path(name));
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path(name)), std::string::npos) << e.what();
        }
    }
}

// A file cut anywhere gives an error, or (when only trailing bytes after the pixels are missing) the
// same pixels as the whole file: never a silently damaged picture.
TEST_F(TextureTest, CutOffFilesNeverGiveDamagedPixels) {
    writePng("whole.png");
    writeJpeg("whole.jpg");
    for (const char* name : {"whole.png", "whole.jpg"}) {
        auto bytes = readBytes(name);
        ASSERT_GT(bytes.size(), 20u);
        auto whole = fw::ImageDecoder::decodeMemory(bytes, name);
        int errors = 0;
        // Cuts keep from 0 bytes up to two fewer than the whole file.
        for (std::size_t n = 0; n + 1 < bytes.size(); ++n) {
            std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            try {
                auto part = fw::ImageDecoder::decodeMemory(cut, name);
                EXPECT_EQ(part.rgba, whole.rgba) << name << " cut at " << n;
            } catch (const std::runtime_error&) {
                ++errors;
            }
        }
        // The comparison above runs only when a cut file decodes, so this count makes sure that
        // most cuts are refused. For a file of 100 bytes, 99 cuts are tried and at least 76 must
        // fail.
        EXPECT_GT(errors, static_cast<int>(bytes.size()) * 3 / 4) << name;
    }
}

// Loading checks what it can without decoding: a file cut anywhere is refused when loaded (naming it), or
// (the pixels whole, only a trailer cut) later decodes to the same pixels; never a picture that fails or
// comes out damaged when first drawn.
TEST_F(TextureTest, CutOffFilesAreRefusedWhenLoaded) {
    writePng("whole.png");
    writeJpeg("whole.jpg");
    for (const char* name : {"whole.png", "whole.jpg"}) {
        auto bytes = readBytes(name);
        auto whole = fw::ImageDecoder::decodeMemory(bytes, name);
        auto loaded = fw::TextureData::fromEncoded(bytes, name);
        EXPECT_EQ(loaded->width(), whole.width);
        EXPECT_EQ(loaded->height(), whole.height);
        // This has to be asked before pixels(), which is what triggers the decoding; the size is
        // already known by then.
        EXPECT_FALSE(loaded->hasPixels()) << name << " was decoded when loaded";
        EXPECT_EQ(loaded->pixels(), whole.rgba);
        for (std::size_t n = 0; n + 1 < bytes.size(); ++n) {
            std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            std::shared_ptr<fw::TextureData> part;
            try {
                part = fw::TextureData::fromEncoded(cut, name);
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
                continue;
            }
            // Asking for the pixels forces the delayed decoding, so decodeFailed() has an outcome
            // to report on the next line.
            EXPECT_EQ(part->pixels(), whole.rgba) << name << " cut at " << n;
            EXPECT_FALSE(part->decodeFailed()) << name << " cut at " << n;
        }
    }
}

TEST_F(TextureTest, PixelBufferMustMatchTheSize) {
    // A 4 x 2 picture needs 4 * 2 * 4 = 32 bytes, not 7. The other two calls pass a zero width and
    // a zero scale, the latter with a buffer of the right length so that the scale alone is at
    // fault.
    EXPECT_THROW(fw::Texture::fromPixels(4, 2, std::vector<std::uint8_t>(7)), std::invalid_argument);
    EXPECT_THROW(fw::Texture::fromPixels(0, 2, {}), std::invalid_argument);
    EXPECT_THROW(fw::Texture::fromPixels(1, 1, std::vector<std::uint8_t>(4), 0.0), std::invalid_argument);
}

// One way of cutting a region from the atlas. Two neighbouring corners are enough to tell a turned
// picture from an upright one.
struct SubCase {
    const char* name;
    fw::Rectangle region;
    bool rotated;
    fw::Point uvAt00;  // root uv of the sub-texture's top-left corner
    fw::Point uvAt10;  // ... and of its top-right corner
    double width;
    double height;
};

TEST_F(TextureTest, SubTexturesMapTheirCornersIntoTheAtlas) {
    // A 100 x 50 point atlas.
    auto atlas = fw::Texture::fromPixels(200, 100, std::vector<std::uint8_t>(200 * 100 * 4), 2.0);
    // Regions are in points of the 100 x 50 atlas: x 10 gives 0.1, x 30 gives 0.3, y 5 gives 0.1.
    // When rotated, the top edge runs from (30, 5) to (30, 15), hence (0.3, 0.1) to (0.3, 0.3),
    // and width and height change places.
    const SubCase cases[] = {
        {"plain region", {10, 5, 20, 10}, false, {0.1, 0.1}, {0.3, 0.1}, 20, 10},
        // Stored turned clockwise: the picture's top edge runs down the region's right edge.
        {"rotated region", {10, 5, 20, 10}, true, {0.3, 0.1}, {0.3, 0.3}, 10, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sub = fw::Texture::fromTexture(atlas, c.region, std::nullopt, c.rotated);
        EXPECT_DOUBLE_EQ(sub->width(), c.width);
        EXPECT_DOUBLE_EQ(sub->height(), c.height);
        EXPECT_DOUBLE_EQ(sub->scale(), 2.0);
        fw::Point a = sub->toRootUV({0, 0});
        fw::Point b = sub->toRootUV({1, 0});
        EXPECT_NEAR(a.x, c.uvAt00.x, 1e-12);
        EXPECT_NEAR(a.y, c.uvAt00.y, 1e-12);
        EXPECT_NEAR(b.x, c.uvAt10.x, 1e-12);
        EXPECT_NEAR(b.y, c.uvAt10.y, 1e-12);
    }
    // A sub-texture of a sub-texture composes.
    auto half = fw::Texture::fromTexture(atlas, {50, 0, 50, 50});
    // The region counts from the corner of half, so it starts at 50 + 25 = 75 across and 25 down
    // in the atlas: 75 / 100 = 0.75 and 25 / 50 = 0.5.
    auto quarter = fw::Texture::fromTexture(half, {25, 25, 25, 25});
    fw::Point q = quarter->toRootUV({0, 0});
    EXPECT_NEAR(q.x, 0.75, 1e-12);
    EXPECT_NEAR(q.y, 0.5, 1e-12);
    EXPECT_THROW(fw::Texture::fromTexture(atlas, {0, 0, 0, 5}), std::invalid_argument);
}

TEST_F(TextureTest, TrimmedArtKeepsItsUntrimmedSize) {
    auto atlas = fw::Texture::fromPixels(64, 64, std::vector<std::uint8_t>(64 * 64 * 4));
    // 20 x 10 of content cut from a 30 x 16 picture, offset 4 right and 2 down.
    auto t = fw::Texture::fromTexture(atlas, {0, 0, 20, 10}, fw::Rectangle(-4, -2, 30, 16));
    // The size comes from the frame, not from the 20 x 10 region. The frame's origin is negative
    // because it is measured from the content's corner: the full picture begins 4 to the left and
    // 2 above.
    EXPECT_DOUBLE_EQ(t->width(), 30);
    EXPECT_DOUBLE_EQ(t->height(), 16);
    fw::Image img(t);
    EXPECT_DOUBLE_EQ(img.width(), 30);
    EXPECT_DOUBLE_EQ(img.height(), 16);
}

}  // namespace
