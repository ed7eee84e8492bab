// The translation tables of both front ends: a table is loaded or refused naming its file.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "utils/T.h"
#include "utils/Trad.h"
#include "utils/TranslationSet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    zindo::TranslationSet set;
    set.set("translations_fr", text);
    set.set("translations_en", text);
    try {
        zindo::Trad::instance().init(set, std::string("fr"));
        zindo::Trad::instance().trans("TITLE");
    } catch (const std::exception&) {
    }
    try {
        zindo::T::instance().init(set, std::string("en"));
    } catch (const std::exception&) {
    }
    return 0;
}
