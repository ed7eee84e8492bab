/*
 * Makes random UUIDs, checks their shape and keeps one in local storage, so that later calls to
 * get() return the same id.
 */
#include "platform/runtime/DeviceId.h"

#include <array>
#include <cstdint>
#include <random>

#include "platform/runtime/LocalStorage.h"

namespace fw {

std::string DeviceId::makeUuid() {
    std::random_device entropy;
    std::array<std::uint8_t, 16> bytes{};
    // Each 32-bit draw fills four bytes, low byte first, so four draws fill all sixteen.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t r = entropy();
        for (std::size_t k = 0; k < 4; ++k) {
            bytes[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
        }
    }
    // Only the high half changes: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Only the top two bits change: 0xFF becomes 0xBF.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before these bytes give the 8-4-4-4-12 digit groups that isUuid() expects at
        // positions 8, 13, 18 and 23.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out += '-';
        }
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0x0F];
    }
    return out;
}

bool DeviceId::isUuid(const std::string& text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') {
                return false;
            }
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

std::string DeviceId::get(LocalStorage& storage) {
    auto object = storage.getLocal(kObjectName);
    auto& data = object->data();
    auto it = data.find(kKey);
    // A stored value of another type or shape counts as missing and is overwritten below.
    if (it != data.end() && it->is_string() && isUuid(it->get<std::string>())) {
        return it->get<std::string>();
    }
    std::string id = makeUuid();
    data[kKey] = id;
    try {
        object->flush();
    } catch (const StorageError&) {
        // Kept in the storage object for this run; the next flush of "fwDevice" writes it.
    }
    return id;
}

}  // namespace fw
