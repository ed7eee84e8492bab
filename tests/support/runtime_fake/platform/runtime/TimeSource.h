#pragma once
// In-memory stand-in for the runtime's time sources, with the agreed signatures. Used only while the
// runtime classes are not on this branch; the build picks the real header as soon as it exists.
#include <chrono>
#include <cstdint>

namespace fw {

class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual std::int64_t timerMs() const = 0;
    virtual std::int64_t epochMs() const = 0;
    static TimeSource& system();
};

class SystemTimeSourceStandIn : public TimeSource {
public:
    std::int64_t timerMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                     start_)
            .count();
    }
    std::int64_t epochMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

inline TimeSource& TimeSource::system() {
    static SystemTimeSourceStandIn clock;
    return clock;
}

}  // namespace fw
