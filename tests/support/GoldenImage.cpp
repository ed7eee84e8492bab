/*
 * Draws a scene offscreen and compares the picture with a stored PNG. render() returns the pixels,
 * and matches() holds them against the file of the given name, allowing small colour differences
 * in a few pixels. When the comparison fails, the picture taken is saved in the temporary
 * directory and the message describes the mismatch.
 */
#include "support/GoldenImage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/display/ImageDecoder.h"
#include "platform/engine/Engine.h"
#include "platform/render/PngWriter.h"

namespace zindo::test {

GoldenImage::Picture GoldenImage::render(fw::Engine& engine, int pixelWidth, int pixelHeight) {
    const int oldWidth = engine.windowWidth();
    const int oldHeight = engine.windowHeight();
    engine.setWindowSize(pixelWidth, pixelHeight);
    // One offscreen renderer a size for the whole test program: a renderer takes the pixels it uploads
    // over, so a second picture of the same scene is drawn by the renderer that holds them.
    static std::map<std::pair<int, int>, std::unique_ptr<fw::HeadlessBackend>> backends;
    // Indexing the map adds an empty pointer for a size not seen before; the reference lets the
    // new renderer be stored in place.
    auto& slot = backends[{pixelWidth, pixelHeight}];
    if (!slot) {
        slot = std::make_unique<fw::HeadlessBackend>(pixelWidth, pixelHeight);
    }
    fw::HeadlessBackend& backend = *slot;
    engine.render(backend.renderTarget());
    Picture picture;
    backend.renderTarget().readPixels(picture.rgba, picture.width, picture.height);
    // The caller's window size is put back, so that taking a picture does not alter the layout for
    // the rest of the test.
    engine.setWindowSize(oldWidth, oldHeight);
    return picture;
}

::testing::AssertionResult GoldenImage::matches(const Picture& picture, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(ZINDO_GOLDEN_DIR) / (name + ".png");
    // The check goes on after writing, so even an update run reads the new file back and compares
    // it.
    if (std::getenv("ZINDO_UPDATE_GOLDEN") != nullptr) {
        fw::PngWriter::write(golden.string(), picture.width, picture.height, picture.rgba);
    }
    const fs::path taken = fs::temp_directory_path() / ("zindo_" + name + "_actual.png");
    if (!fs::exists(golden)) {
        fw::PngWriter::write(taken.string(), picture.width, picture.height, picture.rgba);
        return ::testing::AssertionFailure() << golden << " is missing; the picture taken is " << taken;
    }
    const auto expected = fw::ImageDecoder::decodeFile(golden.string());
    // The sizes must agree before the loop, which uses offsets from one picture to index the
    // other.
    if (expected.width != picture.width || expected.height != picture.height) {
        fw::PngWriter::write(taken.string(), picture.width, picture.height, picture.rgba);
        return ::testing::AssertionFailure() << name << ": " << picture.width << " x " << picture.height
                                             << " against " << expected.width << " x " << expected.height;
    }
    std::size_t differing = 0;
    int worst = 0;
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        int d = 0;
        // Red, green and blue are compared; alpha is left out.
        for (std::size_t c = 0; c < 3; ++c) {
            d = std::max(
                d, std::abs(static_cast<int>(picture.rgba[i + c]) - static_cast<int>(expected.rgba[i + c])));
        }
        worst = std::max(worst, d);
        // A pixel counts as different once its worst channel is off by more than 8 of 255.
        if (d > 8) {
            ++differing;
        }
    }
    // One pixel in a thousand may differ: 480 for 800 x 600, and none for a picture of fewer than
    // 1000 pixels.
    const std::size_t allowed = picture.rgba.size() / 4 / 1000;
    if (differing > allowed) {
        fw::PngWriter::write(taken.string(), picture.width, picture.height, picture.rgba);
        return ::testing::AssertionFailure()
               << name << ": " << differing << " pixels differ (allowed " << allowed
               << ", worst channel difference " << worst << "); the picture taken is " << taken;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace zindo::test
