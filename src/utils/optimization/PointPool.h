#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Point.h"

namespace zindo {

// A pool of reusable points, used as a stack of free points (the point recycled last comes out first).
// getNew stores whole numbers: both coordinates go through fw::toInt32 (fraction dropped toward zero,
// NaN gives 0), so every point handed out starts with whole-number coordinates; values written into it
// afterwards stay real. Points are shared handles, so one handed out stays valid after clean().
class PointPool {
public:
    using PointPtr = std::shared_ptr<fw::Point>;

    PointPool() = default;

    PointPtr getNew(double x = 0, double y = 0);
    // Sets the point to (0, 0) and pushes it on the free stack. The caller gives each point back at most
    // once and stops using it; a point that never came from the pool joins it. A null handle is ignored.
    void recycle(PointPtr point);
    // Empties the free stack.
    void clean();

    std::int32_t freePointCount() const { return freePointCount_; }
    // Slots of the stack, free or emptied: the largest number of points that were ever free at once.
    std::size_t capacity() const { return pool_.size(); }

private:
    std::vector<PointPtr> pool_;
    std::int32_t freePointCount_ = 0;
};

}  // namespace zindo
