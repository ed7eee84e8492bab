#pragma once

#include <string>

namespace fw {

class LocalStorage;

// The vendor-scoped device id: a random version-4 UUID made once and kept in the storage object "fwDevice".
class DeviceId {
public:
    // The stored id, or a new one that is stored and flushed first (a failed write keeps it for this run).
    static std::string get(LocalStorage& storage);
    static std::string makeUuid();  // from the operating system's entropy
    static bool isUuid(const std::string& text);

    static constexpr const char* kObjectName = "fwDevice";
    static constexpr const char* kKey = "vendorId";
};

}  // namespace fw
