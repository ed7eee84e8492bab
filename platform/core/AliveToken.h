#pragma once

#include <memory>

namespace fw {

// "This object is still there", for the callbacks that may come after it is gone: the owner keeps an
// AliveToken member, a late callback captures a Watch and checks it before touching the owner. The token
// ends with its owner, or earlier with revoke() (a dispose that must silence the callbacks at once).
//
//     fw::AliveToken alive_;
//     loader.load([this, alive = alive_.watch()] { if (alive) { onLoaded(); } });
class AliveToken {
public:
    class Watch {
    public:
        Watch() = default;
        // Whether the owner is still there (and has not revoked its token).
        bool alive() const { return !life_.expired(); }
        explicit operator bool() const { return alive(); }

    private:
        friend class AliveToken;
        explicit Watch(std::weak_ptr<const int> life) : life_(std::move(life)) {}
        std::weak_ptr<const int> life_;
    };

    AliveToken() = default;
    // A copied owner is another object: it gets a life of its own.
    AliveToken(const AliveToken&) : AliveToken() {}
    AliveToken& operator=(const AliveToken&) { return *this; }

    Watch watch() const { return Watch(life_); }
    // Every watch reports the owner gone from now on.
    void revoke() { life_.reset(); }
    bool revoked() const { return life_ == nullptr; }

private:
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace fw
