/*
 * Checks the surface size and frame step once, at construction, so the accessors can hand out the
 * target and divide by the step unchecked.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"

namespace fw {

HeadlessBackend::HeadlessBackend(int pixelWidth, int pixelHeight, double step) : step_(step) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > 8192 || pixelHeight > 8192) {
        throw std::invalid_argument("Headless surface size out of range: " + std::to_string(pixelWidth) +
                                    "x" + std::to_string(pixelHeight));
    }
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(step > 0.0)) {
        throw std::invalid_argument("Headless frame step must be positive");
    }
    target_ = std::make_unique<SoftwareRenderer>(pixelWidth, pixelHeight);
}

HeadlessBackend::~HeadlessBackend() = default;

bool HeadlessBackend::pollEvents(Engine& engine) {
    engine.setWindowSize(target_->pixelWidth(), target_->pixelHeight());
    return true;
}

}  // namespace fw
