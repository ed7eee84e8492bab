// The services file (--services FILE): read, then every stand-in made from it and asked once.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/MainLoop.h"
#include "platform/runtime/ManualTimeSource.h"
#include "platform/services/LocalServices.h"
#include "platform/services/ServiceScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) {
        return 0;
    }
    std::shared_ptr<fw::ServiceScript> script;
    try {
        script = std::make_shared<fw::ServiceScript>(fw::ServiceScript::fromJson(json, "fuzz.json"));
    } catch (const std::exception&) {
        return 0;  // refused with a message: the reader's job
    }
    // Accepted: the stand-ins must be made from it and answer without an error escaping.
    fw::MainLoop loop;
    fw::ManualTimeSource time(1767225600000);
    fw::LocalServices services(loop, time, script, nullptr, nullptr, nullptr, {});
    services.ads().init("fuzz", 0);
    services.ads().showInterstitial("fuzz");
    services.games().isSupported();
    services.social().isSupported();
    services.notifications().isSupported();
    services.dialogs().isSupported();
    for (int i = 0; i < 3; ++i) {
        time.advance(3600001);
        loop.pump(time.timerMs());
    }
    return 0;
}
