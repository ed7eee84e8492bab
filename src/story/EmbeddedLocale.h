#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "utils/TranslationSet.h"

namespace zindo::story {

// The story mode's translation tables, shipped in the data folder as "story_translations_<code>.json"
// and read once at start-up into the set that T is given.
class EmbeddedLocale {
public:
    EmbeddedLocale() = delete;

    static inline const std::vector<std::string> CODES = {"fr", "en", "de", "es", "it", "ru",
                                                          "zh", "pt", "ko", "ja", "pl", "cs"};
    static inline const std::string FILE_PREFIX = "story_translations_";

    static TranslationSet load(const std::filesystem::path& dataFolder);
};

}  // namespace zindo::story
