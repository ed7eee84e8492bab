// The input script (--script FILE): any text either parses or is refused with an error.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "platform/engine/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        fw::InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    } catch (const std::exception&) {
    }
    return 0;
}
