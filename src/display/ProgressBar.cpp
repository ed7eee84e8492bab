#include "display/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"

namespace zindo {

namespace {

// A rounded rectangle filling the whole picture, corners drawn with ellipses of rx x ry pixels (radii),
// edges softened over one pixel.
std::shared_ptr<fw::Texture> roundedRectangle(int pxWidth, int pxHeight, double rx, double ry,
                                              std::uint32_t rgb, double scale) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pxWidth) * pxHeight * 4, 0);
    const auto r = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
    const auto g = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
    const auto b = static_cast<std::uint8_t>(rgb & 0xFF);
    const int samples = 4;
    const double first = 0.5 / samples;  // the first and last sample's offset in a pixel
    const double last = 1.0 - 0.5 / samples;
    for (int y = 0; y < pxHeight; ++y) {
        // A row whose samples all lie between the corners' heights is covered wherever it is inside.
        const bool middleRow = y + first >= ry && y + last <= pxHeight - ry;
        for (int x = 0; x < pxWidth; ++x) {
            int inside = 0;
            // Off the corners every sample is inside (one of the offsets to the clamped centre is zero).
            const bool covered = middleRow || (x + first >= rx && x + last <= pxWidth - rx);
            if (covered) {
                inside = samples * samples;
            }
            for (int sy = 0; sy < samples && !covered; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    double px = x + (sx + 0.5) / samples;
                    double py = y + (sy + 0.5) / samples;
                    double cx = std::clamp(px, rx, pxWidth - rx);
                    double cy = std::clamp(py, ry, pxHeight - ry);
                    double dx = rx > 0 ? (px - cx) / rx : 0.0;
                    double dy = ry > 0 ? (py - cy) / ry : 0.0;
                    if (dx * dx + dy * dy <= 1.0) {
                        ++inside;
                    }
                }
            }
            auto* p = &pixels[(static_cast<std::size_t>(y) * pxWidth + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = static_cast<std::uint8_t>(255 * inside / (samples * samples));
        }
    }
    return fw::Texture::fromPixels(pxWidth, pxHeight, std::move(pixels), scale);
}

}  // namespace

ProgressBar::ProgressBar(int width, int height, std::uint32_t bgColor, std::uint32_t barColor,
                         double contentScale) {
    const double c = contentScale > 0 ? contentScale : 1.0;
    const double p = height * 0.2;
    const int pxWidth = std::max(1, static_cast<int>(width * c));
    const int pxHeight = std::max(1, static_cast<int>(height * c));
    // The corner ellipse is 2p x 2p points: radii of p points.
    background_ = std::make_shared<fw::Image>(roundedRectangle(pxWidth, pxHeight, p * c, p * c, bgColor, c));
    background_->setName("progressBarBackground");
    addChild(background_);

    bar_ = std::make_shared<fw::Quad>(std::max(0.0, width - 2 * p), std::max(0.0, height - 2 * p), barColor);
    bar_->setName("progressBarBar");
    bar_->setX(p);
    bar_->setY(p);
    bar_->setScaleX(0.0);
    addChild(bar_);
}

double ProgressBar::ratio() const {
    return bar_ ? bar_->scaleX() : 0.0;
}

void ProgressBar::setRatio(double value) {
    if (!bar_) {
        return;
    }
    if (std::isnan(value)) {
        value = 0.0;
    }
    bar_->setScaleX(std::clamp(value, 0.0, 1.0));
}

void ProgressBar::dispose() {
    if (background_) {
        background_->removeFromParent(true);
        background_.reset();
    }
    if (bar_) {
        bar_->removeFromParent(true);
        bar_.reset();
    }
    fw::Sprite::dispose();
}

}  // namespace zindo
