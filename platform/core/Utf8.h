#pragma once

#include <string>
#include <string_view>

namespace fw {

// Upper-cases a UTF-8 text: ASCII, Latin-1 Supplement (é -> É, ÿ -> Ÿ), Latin Extended-A (œ -> Œ),
// Greek and Cyrillic. Characters without a simple upper-case form (ß among them) stay as they are, so the
// text never changes length in characters. Bytes that are not valid UTF-8 are copied unchanged.
std::string utf8ToUpper(std::string_view text);

// Upper case of one code point under the same rules.
char32_t toUpperCodePoint(char32_t c);

}  // namespace fw
