#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zindo {

// A set of translation tables: members named "translations_" + language code, each one JSON text
// (a flat object from upper-case key to text).
class TranslationSet {
public:
    TranslationSet() = default;

    // Adds or replaces a member.
    void set(const std::string& member, std::string jsonText);
    // The member's JSON text, or nullptr when the set has no such member.
    const std::string* find(const std::string& member) const;
    std::vector<std::string> memberNames() const;
    // Where the member came from, for messages: its file when read from a folder, else its name.
    std::string originOf(const std::string& member) const;

    // Reads the member "translations_" + code from the file filePrefix + code + ".json" of the folder, for
    // every code given; a file that does not exist gives no member. A file that cannot be read throws
    // std::runtime_error naming it.
    static TranslationSet fromFolder(const std::filesystem::path& folder, const std::string& filePrefix,
                                     const std::vector<std::string>& codes);

private:
    std::map<std::string, std::string> members_;
    std::map<std::string, std::string> origins_;
};

}  // namespace zindo
