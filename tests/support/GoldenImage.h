#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fw {
class Engine;
}

namespace zindo::test {

// Headless screenshots compared with the pictures in tests/golden/.
class GoldenImage {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    // Draws the engine's stage with the software renderer at that pixel size (the view port covers it).
    static Picture render(fw::Engine& engine, int pixelWidth, int pixelHeight);

    // Compares with tests/golden/<name>.png: at most one pixel in a thousand may differ by more than 8 in a
    // colour channel (edges may round differently on another machine). With ZINDO_UPDATE_GOLDEN set, the
    // golden picture is rewritten first. A mismatch leaves the picture taken in the temporary folder and
    // names it in the message.
    static ::testing::AssertionResult matches(const Picture& picture, const std::string& name);
};

}  // namespace zindo::test
