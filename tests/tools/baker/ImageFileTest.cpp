/*
 * Writes small generated pictures to a temporary folder and reads them back, judging each format
 * by what it can keep. PNG must return the same bytes, alpha included, while JPEG is held to a
 * mean error and full opacity. Failures to read or write must come as runtime errors, and the read
 * errors must name the file.
 */
#include "baker/lib/ImageFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace zindo::tools;
namespace fs = std::filesystem;

namespace {

// The process id keeps test programs running at the same time out of each other's files. Repeated
// calls return the same folder, as creating an existing one is no error.
fs::path tempDir() {
    const fs::path d = fs::temp_directory_path() / ("zindo_image_test_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

// Both sides must be at least 2, because the gradients divide by w - 1 and h - 1. Alpha starts at
// 0 in the corner where blue is 128, so a codec that drops colour under transparent pixels fails
// the PNG comparison.
Raster pattern(int w, int h) {
    Raster r(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = r.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            p[2] = 128;
            p[3] = static_cast<std::uint8_t>((x + y) % 256);
        }
    }
    return r;
}

TEST(ImageFile, PngKeepsEveryPixelAndItsAlpha) {
    const fs::path f = tempDir() / "round.png";
    const Raster in = pattern(37, 21);
    ImageFile::writePng(f, in);
    const Raster out = ImageFile::readPng(f);
    ASSERT_EQ(out.width(), 37);
    ASSERT_EQ(out.height(), 21);
    EXPECT_EQ(out.data(), in.data());
}

TEST(ImageFile, JpegIsCloseAndOpaque) {
    const fs::path f = tempDir() / "round.jpg";
    Raster in = pattern(64, 32);
    // Steps over the alpha bytes, the fourth of each pixel. JPEG stores no alpha, so without this
    // the lost values would swamp the colour error.
    for (std::size_t i = 3; i < in.data().size(); i += 4) {
        in.data()[i] = 255;
    }
    ImageFile::writeJpeg(f, in, 95);
    const Raster out = ImageFile::readJpeg(f);
    ASSERT_EQ(out.width(), 64);
    ASSERT_EQ(out.height(), 32);
    long long err = 0;
    for (std::size_t i = 0; i < in.data().size(); ++i) {
        err += std::abs(int(in.data()[i]) - int(out.data()[i]));
    }
    // The mean is taken over all bytes, alpha among them, so it may not reach 3 levels out of 255
    // per byte.
    EXPECT_LT(static_cast<double>(err) / in.data().size(), 3.0);
    EXPECT_EQ(out.pixel(5, 5)[3], 255);
}

TEST(ImageFile, ErrorsNameTheFile) {
    const fs::path bad = tempDir() / "not_a.png";
    std::ofstream(bad) << "hello";
    for (auto read : {&ImageFile::readPng, &ImageFile::readJpeg}) {
        try {
            read(bad);
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("not_a.png"), std::string::npos) << e.what();
        }
    }
    // The folder "no" doesn't exist, so the writer has to report the failure instead of returning
    // quietly.
    EXPECT_THROW(ImageFile::writePng(tempDir() / "no" / "dir.png", pattern(4, 4)), std::runtime_error);
}

}  // namespace
