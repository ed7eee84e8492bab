#pragma once

namespace fw {

// A source of the current time in milliseconds. The engine's clock counts the time passed to its
// frames (so a fixed-step run is reproducible); tests use a fake one.
class IClock {
public:
    virtual ~IClock() = default;
    virtual double milliseconds() const = 0;
};

}  // namespace fw
