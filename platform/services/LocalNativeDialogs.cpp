/*
 * Shows alerts and reports how each was answered in an event that carries the id of the request.
 * showAlert takes one of two routes: with a presenter the callbacks of the panel decide, without
 * one the script does. Both routes end in answer, which builds and announces the event.
 */
#include "platform/services/LocalNativeDialogs.h"

namespace fw {

LocalNativeDialogs::LocalNativeDialogs(MainLoop& loop, std::shared_ptr<ServiceScript> script)
    : StandInService("dialogs", loop, std::move(script)) {}

bool LocalNativeDialogs::isSupported() const {
    return config().value("supported", true);
}

void LocalNativeDialogs::answer(int id, const std::string& type, const std::string& button) {
    DialogEvent e;
    e.type = type;
    e.id = id;
    e.buttonIndex = button;
    announce(events, e);
}

void LocalNativeDialogs::showAlert(const AlertRequest& request) {
    shown_.push_back(request);
    const int id = request.id;
    if (presenter_ != nullptr) {
        record("alert");
        // The panel's answer is delivered on the loop, once, and only while this service lives.
        auto answered = std::make_shared<bool>(false);
        const int buttons = static_cast<int>(request.buttons.size());
        // The panel may keep its callbacks longer than this service exists, so they test alive
        // before touching a member. Both share one answered flag, which is why it sits behind a
        // shared pointer.
        const AliveToken::Watch alive = aliveToken();
        presenter_->presentAlert(
            request,
            [this, alive, id, answered, buttons](int index) {
                // A wrong index is ignored without using up the answer, so a valid press can still
                // follow. With two buttons, 0 and 1 pass; with none listed, any index from 0 up
                // does.
                if (!alive || *answered || index < 0 || (buttons > 0 && index >= buttons)) {
                    return;
                }
                *answered = true;
                later(0, [this, id, index] { answer(id, DialogEvent::kClosed, std::to_string(index)); });
            },
            [this, alive, id, answered] {
                if (!alive || *answered) {
                    return;
                }
                *answered = true;
                later(0, [this, id] { answer(id, DialogEvent::kCancelled, ""); });
            });
        return;
    }
    const int buttons = static_cast<int>(request.buttons.size());
    respond("alert", [this, id, buttons](const ScriptedAnswer& a) {
        if (a.outcome == ServiceOutcome::Success) {
            int index = a.data.value("button", 0);
            // Here a wrong index becomes 0 instead of being ignored, since no second answer would
            // follow: button 5 of 2 closes with 0.
            if (index < 0 || (buttons > 0 && index >= buttons)) {
                index = 0;
            }
            answer(id, DialogEvent::kClosed, std::to_string(index));
        } else {
            answer(id, DialogEvent::kCancelled, "");
        }
    });
}

}  // namespace fw
