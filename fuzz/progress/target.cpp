// The progress record as stored: read back (repaired) or refused with a DataStateError; a record read
// back must serialize again.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "data/DataState.h"
#include "orvid/data/ZindoDataState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> repairs;
    std::unique_ptr<zindo::DataState> state;
    try {
        state = zindo::DataState::unserialize(text, zindo::orvid::ZindoDataState::recordClass(), 0,
                                              1767225600000, &repairs);
    } catch (const std::exception&) {
        return 0;
    }
    if (state) {
        zindo::DataState::serialize(*state);
    }
    return 0;
}
