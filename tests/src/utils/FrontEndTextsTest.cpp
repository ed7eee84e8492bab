#include <gtest/gtest.h>

#include <string>

#include "utils/FM.h"
#include "utils/FrontEndTexts.h"
#include "utils/T.h"
#include "utils/Trad.h"
#include "utils/TranslationSet.h"

namespace zindo {
namespace {

// The edition speaks French and the story mode Russian: the shared lookups follow the active one.
TEST(FrontEndTextsTest, SharedLookupsFollowTheActiveFrontEnd) {
    TranslationSet edition;
    edition.set("translations_fr", R"({"TUTO_PRINCESS": "edition fr"})");
    TranslationSet story;
    story.set("translations_ru", R"({"TUTO_PRINCESS": "story ru"})");
    story.set("translations_en", R"({"TUTO_PRINCESS": "story en", "ONLY_EN": "en"})");
    Trad::instance().init(edition, std::string("fr"));
    T::instance().init(story, std::string("ru"));

    const struct {
        FrontEndTexts::Table table;
        const char* text;
        const char* language;
        const char* font;
    } cases[] = {
        {FrontEndTexts::Table::Edition, "edition fr", "fr", "fontRegular"},
        {FrontEndTexts::Table::Story, "story ru", "ru", "fontRegular_ru"},
    };
    for (const auto& c : cases) {
        FrontEndTexts::use(c.table);
        EXPECT_EQ(FrontEndTexts::trans("tuto_princess"), c.text);
        EXPECT_EQ(FrontEndTexts::language(), c.language);
        EXPECT_EQ(FM::instance().getFont("fontRegular"), c.font);
    }
    // The story lookup falls back to English, then to the key.
    FrontEndTexts::use(FrontEndTexts::Table::Story);
    EXPECT_EQ(FrontEndTexts::trans("only_en"), "en");
    EXPECT_EQ(FrontEndTexts::trans("nowhere"), "NOWHERE");
    FrontEndTexts::use(FrontEndTexts::Table::Edition);
}

}  // namespace
}  // namespace zindo
