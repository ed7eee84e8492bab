#pragma once

#include <string>
#include <string_view>

namespace zindo {

// Which translator the running front end speaks through: the edition's (Trad) or the story mode's (T).
// The shared code that shows texts without knowing the front end (the game core's tutorials, the font
// choice) asks here, so a story run never reads the edition's tables.
class FrontEndTexts {
public:
    enum class Table { Edition, Story };

    FrontEndTexts() = delete;

    static void use(Table table) { table_ = table; }
    static Table current() { return table_; }
    // The text of the key in the active translator.
    static std::string trans(std::string_view key);
    // The active translator's language.
    static std::string language();

private:
    static inline Table table_ = Table::Edition;
};

}  // namespace zindo
