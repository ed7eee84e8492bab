#pragma once

namespace zindo {
class WheelKinds;
}

namespace zindo::orvid {

// The edition's wheel kinds: the numbered checkpoint and the payable checkpoint. Start-up adds them to the
// shared registry before any level is read or played; so do the level tools, the benchmarks and the tests.
class OrvidWheelKinds {
public:
    OrvidWheelKinds() = delete;

    static void addTo(WheelKinds& kinds);
};

}  // namespace zindo::orvid
