#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/JsonTextError.h"

namespace fw {

// The one way the program reads JSON from files and from outside (stored objects, the player record,
// manifests, translation tables, level files, settings, service replies): the text is refused when its
// arrays and objects nest deeper than a small limit, so that no later copy, comparison or dump of the
// value can recurse without bound. Serialising never fails on a text that is not valid UTF-8: invalid
// sequences are replaced.
class JsonText {
public:
    // Deep enough for every file the game ships or writes (they nest at most a handful of levels).
    static constexpr int MAX_DEPTH = 32;

    // The deepest nesting of arrays and objects in the text, brackets inside strings excepted. For a text
    // that is not JSON the count is of its brackets as they stand.
    static int nestingDepth(std::string_view text);

    // Parses the text. Throws JsonTextError naming `origin` when the text is nested past `maxDepth` or
    // is not JSON.
    static nlohmann::json parse(std::string_view text, const std::string& origin = "JSON text",
                                int maxDepth = MAX_DEPTH);
    // The whole stream's text, parsed as above.
    static nlohmann::json parse(std::istream& in, const std::string& origin = "JSON text",
                                int maxDepth = MAX_DEPTH);
    // The parsed value, or a discarded value (is_discarded()) when the text is refused.
    static nlohmann::json parseOrDiscarded(std::string_view text, int maxDepth = MAX_DEPTH);
    // The same without throwing: nothing, and the reason in `why` when it is given.
    static std::optional<nlohmann::json> tryParse(std::string_view text, std::string* why = nullptr,
                                                  int maxDepth = MAX_DEPTH);
    // Reads a whole file and parses it; the file's name is the origin of every error. Throws
    // JsonTextError also when the file cannot be read or is larger than `maxBytes`.
    static nlohmann::json parseFile(const std::string& path, int maxDepth = MAX_DEPTH,
                                    std::size_t maxBytes = 64u << 20);

    // Makes a text readable where it is not valid UTF-8: every invalid byte sequence becomes U+FFFD, and
    // so does every \u escape of a lone surrogate inside a string. Answers the number of repairs.
    static std::size_t repair(std::string& text);
    // Replaces every invalid UTF-8 sequence of a plain text by U+FFFD; answers the number replaced.
    static std::size_t repairUtf8(std::string& text);
    static bool isValidUtf8(std::string_view text);
    // A text from outside made safe to keep: valid UTF-8, at most `maxBytes` bytes (cut at a character
    // boundary).
    static std::string cleanText(std::string_view text, std::size_t maxBytes);

    // The compact JSON text of a value; invalid UTF-8 in strings is replaced, never an error.
    static std::string dump(const nlohmann::json& value);
};

}  // namespace fw
