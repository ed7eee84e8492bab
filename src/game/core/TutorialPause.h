#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/AliveToken.h"
#include "platform/core/DelayedCallHandle.h"
#include "platform/core/Juggler.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"

namespace zindo {

// The pause a tutorial bubble asks for: the backdrop dims under a black quad while the physics waits, and
// the pause ends after its time of game time or at the first tap, whichever comes first. A tap cancels the
// pending timer, so it cannot cut a later pause short; every fade owns its own quad, so overlapping pauses
// neither lose nor free a quad twice.
class TutorialPause {
public:
    TutorialPause() = default;
    ~TutorialPause();
    TutorialPause(const TutorialPause&) = delete;
    TutorialPause& operator=(const TutorialPause&) = delete;

    // Starts a pause of `seconds` on `clock`, the quad (width x height) put into `parent` at `index`.
    // `onEnd` runs once when the pause ends (timer or tap). A pause already running is ended first.
    void start(double seconds, const std::shared_ptr<fw::Juggler>& clock, fw::DisplayObjectContainer& parent,
               int index, double width, double height, std::function<void()> onEnd);
    // A tap during the pause ends it; false when no pause runs.
    bool tap();
    bool isActive() const { return active_; }
    // Takes every quad away at once and forgets the timer (the run is cleaned).
    void cancel();
    std::size_t quadCount() const { return quads_.size(); }

private:
    void finish();

    bool active_ = false;
    std::weak_ptr<fw::Juggler> clock_;
    fw::DelayedCallHandle timer_;
    std::shared_ptr<fw::Quad> currentQuad_;
    std::vector<std::shared_ptr<fw::Quad>> quads_;
    std::function<void()> onEnd_;
    fw::AliveToken alive_;
};

}  // namespace zindo
