/*
 * Passes this edition's file prefix and language codes to the shared table reader.
 */
#include "orvid/data/EmbeddedLocale.h"

namespace zindo::orvid {

TranslationSet EmbeddedLocale::load(const std::filesystem::path& dataFolder) {
    return TranslationSet::fromFolder(dataFolder, FILE_PREFIX, CODES);
}

}  // namespace zindo::orvid
