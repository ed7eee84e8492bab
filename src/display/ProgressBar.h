#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Sprite.h"

namespace fw {
class Image;
class Quad;
}  // namespace fw

namespace zindo {

// A loading bar: a rounded background drawn once into a texture at the content scale (sharp on every
// screen) and a plain bar inset by a fifth of the height whose horizontal scale is the progress.
class ProgressBar : public fw::Sprite {
public:
    ProgressBar(int width, int height, std::uint32_t bgColor = 0x000000, std::uint32_t barColor = 0xEEEEEE,
                double contentScale = 1.0);

    double ratio() const;
    // Clamped to [0, 1].
    void setRatio(double value);

    fw::Image* background() const { return background_.get(); }
    fw::Quad* bar() const { return bar_.get(); }

    void dispose() override;

private:
    std::shared_ptr<fw::Image> background_;
    std::shared_ptr<fw::Quad> bar_;
};

}  // namespace zindo
