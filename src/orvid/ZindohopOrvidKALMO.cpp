/*
 * Adds one step in front of the shared boot: it subscribes to the engine's invocation signal, then
 * calls boot(), and its destructor unsubscribes while the engine held by the base is still
 * reachable.
 */
#include "orvid/ZindohopOrvidKALMO.h"

#include <string>

#include "debug/Debug.h"
#include "platform/engine/Engine.h"

namespace zindo::orvid {

// Uses the deferred base constructor because the plain one would boot before the listener exists.
ZindohopOrvidKALMO::ZindohopOrvidKALMO(AppEnvironment environment)
    : ZindohopOrvid(std::move(environment), DeferBoot{}) {
    this->environment().engine->invoked().add(
        fw::ListenerKey(this, "onInvoke"), [](const std::vector<std::string>& args) {
            Debug::log("invoke GAME FROM MY FUNCTION : args=" + std::to_string(args.size()));
        });
    record("entry: invoke listener");
    boot();
}

ZindohopOrvidKALMO::~ZindohopOrvidKALMO() {
    environment().engine->invoked().removeAllOf(this);
}

}  // namespace zindo::orvid
