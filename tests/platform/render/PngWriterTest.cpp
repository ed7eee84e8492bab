/*
 * Writes a small picture to a temporary file, decodes it and compares size and bytes, then checks
 * the errors for a wrong buffer size and an unwritable path.
 */
#include "platform/render/PngWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/display/ImageDecoder.h"

namespace {

TEST(PngWriterTest, WritesWhatTheDecoderReadsBackAndReportsFailures) {
    namespace fs = std::filesystem;
    fs::path file = fs::temp_directory_path() / ("fw_png_writer_" + std::to_string(::getpid()) + ".png");
    // 3 x 2 pixels of 4 bytes make 24. The pixel 9, 9, 9, 0 would lose its colour if alpha were
    // multiplied in.
    std::vector<std::uint8_t> px = {1,   2,   3,   255, 250, 128, 0, 64,  9, 9, 9, 0,
                                    255, 255, 255, 255, 0,   0,   0, 255, 7, 8, 9, 10};
    fw::PngWriter::write(file.string(), 3, 2, px);
    auto back = fw::ImageDecoder::decodeFile(file.string());
    fs::remove(file);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, px);

    // 3 x 3 needs 36 bytes, px has 24.
    EXPECT_THROW(fw::PngWriter::write(file.string(), 3, 3, px), std::runtime_error);
    try {
        fw::PngWriter::write("/nonexistent-dir/shot.png", 3, 2, px);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-dir/shot.png"), std::string::npos);
    }
}

}  // namespace
