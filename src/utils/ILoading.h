#pragma once

namespace zindo {

// A loader screen: told the loading progress, from 0 to 1.
class ILoading {
public:
    virtual ~ILoading() = default;
    virtual void update(double ratio) = 0;
};

}  // namespace zindo
