#pragma once

#include <memory>

namespace zindo {

class AObstacle;

// A body that obstacles can hold: `stick` when an obstacle takes it, `unstick` when it lets go.
class IStickable {
public:
    virtual ~IStickable() = default;
    virtual void stick(const std::shared_ptr<AObstacle>& obstacle) = 0;
    virtual void unstick(const std::shared_ptr<AObstacle>& obstacle, bool free) = 0;
};

}  // namespace zindo
