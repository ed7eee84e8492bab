// The stand-ins' stored files (rate prompt, game services, social network, device id): each read
// tolerantly from the same bytes, used once and written back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/DataFile.h"
#include "platform/runtime/DeviceId.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/ManualTimeSource.h"
#include "platform/runtime/PrivateTempFolder.h"
#include "platform/services/LocalServices.h"
#include "platform/services/ServiceScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fw::PrivateTempFolder folder("zindohop-fuzz-");
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    // Gives the same bytes to all four files. The folder is static, so backups from an earlier
    // input go first, and a failed write ends the run rather than testing a mix of old and new
    // content.
    for (const char* name : {"fwRatePrompt", "fwGameServices", "fwSocial", "fwDevice"}) {
        std::filesystem::remove(folder.path() / (std::string(name) + ".json.bak"), ec);
        if (!fw::DataFile::replace(folder.path() / (std::string(name) + ".json"), text)) {
            return 0;
        }
    }
    fw::MainLoop loop;
    fw::ManualTimeSource time(1767225600000);
    // Declared before the services, which take its address and so must be destroyed first; the
    // inner block sees to that.
    fw::LocalStorage storage(folder.path());
    {
        fw::LocalServices services(loop, time, std::make_shared<fw::ServiceScript>(), &storage, nullptr,
                                   nullptr, folder.path());
        if (auto* prompt = services.games().ratePrompt()) {
            prompt->appLaunched();
            prompt->significantEvent();
        }
        services.games().isSignedIn();
        services.social().isSupported();
        // Reads the device id through the same storage, which is how the fourth file comes into
        // play.
        fw::DeviceId::get(storage);
        loop.pump(time.timerMs());
    }
    return 0;
}
