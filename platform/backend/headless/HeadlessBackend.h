#pragma once

#include <memory>

#include "platform/engine/IBackend.h"
#include "platform/render/SoftwareRenderer.h"

namespace fw {

// Runs the engine without a window: the software renderer draws into its own pixel buffer, and every
// frame passes the same fixed step. Input comes from scripts (queued on the engine directly).
class HeadlessBackend : public IBackend {
public:
    HeadlessBackend(int pixelWidth, int pixelHeight, double step = 1.0 / 60.0);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    bool pollEvents(Engine& engine) override;
    double nextFrame() override { return step_; }
    RenderTarget& renderTarget() override { return *target_; }
    double frameRate() const override { return 1.0 / step_; }

    double step() const { return step_; }

private:
    std::unique_ptr<SoftwareRenderer> target_;
    double step_;
};

}  // namespace fw
