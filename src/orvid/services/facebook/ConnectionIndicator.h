#pragma once

#include <memory>

#include "platform/core/DelayedCallHandle.h"
#include "platform/display/Sprite.h"

namespace fw {
class Image;
class Juggler;
class Tween;
}  // namespace fw

namespace zindo::orvid {

// The small badge in the stage's bottom-right corner: a spinner while a login runs, then a tick that slides
// away two seconds later. Animations run on the given clock (the display framework's main clock).
class ConnectionIndicator : public fw::Sprite {
public:
    ConnectionIndicator(std::shared_ptr<fw::Juggler> clock, double stageHeight);
    // Builds the two pictures ("connection_searching", "connection_ok"); all start hidden.
    void build();

    void waitingResponse();
    void dataReceived();
    void show();
    void hide();

    fw::Image* searching() const { return searching_.get(); }
    fw::Image* tick() const { return ok_.get(); }
    bool isSpinning() const;

    void dispose() override;

private:
    std::weak_ptr<fw::Juggler> clock_;
    double stageHeight_;
    std::shared_ptr<fw::Image> searching_;
    std::shared_ptr<fw::Image> ok_;
    std::shared_ptr<fw::Tween> spin_;
    std::shared_ptr<fw::Tween> slide_;
    fw::DelayedCallHandle goAway_;
};

}  // namespace zindo::orvid
