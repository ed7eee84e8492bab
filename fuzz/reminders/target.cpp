// The reminders' stored file (fwNotifications.json): read tolerantly at start, the due ones displayed,
// the file written back; nothing the file says may crash or overflow.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/DataFile.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/ManualTimeSource.h"
#include "platform/runtime/PrivateTempFolder.h"
#include "platform/services/LocalNotificationService.h"
#include "platform/services/ServiceScript.h"

// Runs one stored file through the start of the reminder service. The folder is static and
// outlives each call, so what one input leaves there must be cleared or overwritten before the
// next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fw::PrivateTempFolder folder("zindohop-fuzz-");
    std::error_code ec;
    // The error code overload keeps an absent backup, as on the first input, from throwing.
    std::filesystem::remove(folder.path() / "fwNotifications.json.bak", ec);
    if (!fw::DataFile::replace(folder.path() / "fwNotifications.json",
                               std::string(reinterpret_cast<const char*>(data), size))) {
        return 0;
    }
    fw::MainLoop loop;
    fw::ManualTimeSource time(1767225600000);
    fw::LocalStorage storage(folder.path());
    {
        fw::LocalNotificationService service(loop, std::make_shared<fw::ServiceScript>(), time, &storage);
        service.start();
        loop.pump(time.timerMs());
        // Moves the clock a full day on, so the second pump runs with timers set for up to 24
        // hours ahead already due.
        time.advance(24LL * 3600 * 1000);
        loop.pump(time.timerMs());
        service.schedule(fw::LocalNotification{});
        loop.pump(time.timerMs());
    }
    return 0;
}
