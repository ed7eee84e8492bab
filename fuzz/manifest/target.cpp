// The asset manifests: the edition's (read from data/manifest.json of an application folder) and the
// story mode's; each either gives its groups or is refused naming the file.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "Main.h"
#include "orvid/Main.h"
#include "platform/runtime/DataFile.h"
#include "platform/runtime/PrivateTempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fw::PrivateTempFolder folder("zindohop-fuzz-");
    static const bool made = std::filesystem::create_directories(folder.path() / "data");
    (void)made;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool highDefinition : {false, true}) {
        try {
            zindo::story::Main::parseManifest(text, "fuzz.json", highDefinition);
        } catch (const std::exception&) {
        }
    }
    if (!fw::DataFile::replace(folder.path() / "data" / "manifest.json", text)) {
        return 0;
    }
    for (bool highDefinition : {false, true}) {
        try {
            zindo::orvid::Main::readManifest(folder.path(), highDefinition);
        } catch (const std::exception&) {
        }
    }
    return 0;
}
