/*
 * Holds raw JSON texts by member name, with the file each came from when fromFolder() read it.
 * Nothing is parsed here, so malformed JSON only shows when a translator loads the table.
 */
#include "utils/TranslationSet.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zindo {

void TranslationSet::set(const std::string& member, std::string jsonText) {
    members_[member] = std::move(jsonText);
}

// The pointer stays valid when other members are added, but replacing this member changes the text
// it points to.
const std::string* TranslationSet::find(const std::string& member) const {
    auto it = members_.find(member);
    return it == members_.end() ? nullptr : &it->second;
}

std::string TranslationSet::originOf(const std::string& member) const {
    auto it = origins_.find(member);
    return it == origins_.end() ? member : it->second;
}

std::vector<std::string> TranslationSet::memberNames() const {
    std::vector<std::string> names;
    for (const auto& [name, text] : members_) {
        names.push_back(name);
    }
    return names;
}

TranslationSet TranslationSet::fromFolder(const std::filesystem::path& folder, const std::string& filePrefix,
                                          const std::vector<std::string>& codes) {
    TranslationSet set;
    for (const auto& code : codes) {
        const auto file = folder / (filePrefix + code + ".json");
        std::error_code ec;
        // With the error code overload, a failed check counts as a missing file instead of
        // throwing.
        if (!std::filesystem::is_regular_file(file, ec)) {
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Tests the input stream, so a file that cannot be opened throws, while an empty file
        // gives an empty member.
        if (!in) {
            throw std::runtime_error("translation table: cannot read " + file.string());
        }
        set.set("translations_" + code, text.str());
        set.origins_["translations_" + code] = file.string();
    }
    return set;
}

}  // namespace zindo
