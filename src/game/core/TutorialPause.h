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
    bool isActive() const { return _active; }
    // Takes every quad away at once and forgets the timer (the run is cleaned).
    void cancel();
    std::size_t quadCount() const { return _quads.size(); }

private:
    void finish();

    bool _active = false;
    std::weak_ptr<fw::Juggler> _clock;
    fw::DelayedCallHandle _timer;
    std::shared_ptr<fw::Quad> _currentQuad;
    std::vector<std::shared_ptr<fw::Quad>> _quads;
    std::function<void()> _onEnd;
    fw::AliveToken alive_;
};

}  // namespace zindo
