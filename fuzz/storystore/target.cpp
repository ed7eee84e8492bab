// The story mode's store (user1Data.json): the parameters and the progress record read back, repaired
// and written again; nothing the file says may crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "User.h"
#include "platform/runtime/AppFolder.h"
#include "platform/runtime/DataFile.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/PrivateTempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fw::PrivateTempFolder folder("zindohop-fuzz-");
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    std::filesystem::remove(folder.path() / "user1Data.json.bak", ec);
    if (!fw::DataFile::replace(folder.path() / "user1Data.json", text)) {
        return 0;
    }
    fw::MainLoop loop;
    fw::LocalStorage storage(folder.path());
    fw::AppFolder app(folder.path() / "app");
    {
        zindo::story::User user(storage, app, loop);
        user.getParams();
        user.fitToWorlds(5);
        loop.pump(0);
        loop.pump(10000);
    }
    return 0;
}
