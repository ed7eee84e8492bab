#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "utils/TranslationSet.h"

namespace zindo::orvid {

// The edition's translation tables. They ship in the application's data folder as
// "translations_<code>.json" and are read once at start-up into the set that Trad is given.
class EmbeddedLocale {
public:
    EmbeddedLocale() = delete;

    // The language codes the edition can carry a table for, one member "translations_" + code each.
    static inline const std::vector<std::string> CODES = {"fr", "en", "de", "es", "it",
                                                          "pt", "ru", "ja", "zh", "ko"};
    static inline const std::string FILE_PREFIX = "translations_";

    // Reads the tables present in the data folder (see TranslationSet::fromFolder).
    static TranslationSet load(const std::filesystem::path& dataFolder);
};

}  // namespace zindo::orvid
