/*
 * Passes the fixed file prefix and language codes to the translation set's folder loader.
 */
#include "story/EmbeddedLocale.h"

namespace zindo::story {

TranslationSet EmbeddedLocale::load(const std::filesystem::path& dataFolder) {
    return TranslationSet::fromFolder(dataFolder, FILE_PREFIX, CODES);
}

}  // namespace zindo::story
