/*
 * Hands out points and takes them back through a stack: the first freePointCount_ slots of pool_
 * hold the free points, and the slots above are empty. A point made when none is free enters the
 * stack only once it is recycled.
 */
#include "utils/optimization/PointPool.h"

#include "platform/core/Int32.h"

namespace zindo {

PointPool::PointPtr PointPool::getNew(double x, double y) {
    const double ix = fw::toInt32(x);
    const double iy = fw::toInt32(y);
    if (freePointCount_ > 0) {
        --freePointCount_;
        PointPtr point = std::move(pool_[static_cast<std::size_t>(freePointCount_)]);
        pool_[static_cast<std::size_t>(freePointCount_)].reset();
        point->x = ix;
        point->y = iy;
        return point;
    }
    return std::make_shared<fw::Point>(ix, iy);
}

void PointPool::recycle(PointPtr point) {
    if (!point) {
        return;
    }
    point->x = 0;
    point->y = 0;
    const auto slot = static_cast<std::size_t>(freePointCount_);
    // With two slots and one point handed out the count is 1, so the returned point refills slot 1
    // and the vector does not grow.
    if (slot < pool_.size()) {
        pool_[slot] = std::move(point);
    } else {
        pool_.push_back(std::move(point));
    }
    ++freePointCount_;
}

void PointPool::clean() {
    pool_.clear();
    freePointCount_ = 0;
}

}  // namespace zindo
