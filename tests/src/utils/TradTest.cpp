/*
 * Exercises the two text lookups, Trad and T, and the font choice in FM, which follows the
 * language Trad has settled on. Tests hand init() either the real tables under kData or a small
 * set built in memory, then read the outcome through userLanguage(), trans() and getFont(). These
 * objects are singletons and keep their state between tests, so the TradTest fixture puts Trad
 * back to French after each of its tests, and the other tests call init() before they look
 * anything up. The last two tests read the JSON files directly and compare their key lists with
 * the French one.
 */
#include "utils/Trad.h"

#include <gtest/gtest.h>

#include <fstream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "orvid/data/EmbeddedLocale.h"
#include "platform/runtime/Device.h"
#include "story/EmbeddedLocale.h"
#include "utils/FM.h"
#include "utils/T.h"

namespace zindo {
namespace {

// These hold at compile time: a public default constructor on one of the three classes stops the
// build here, before a test can run.
static_assert(!std::is_default_constructible_v<Trad>, "Trad is reached through instance() only");
static_assert(!std::is_default_constructible_v<T>, "T is reached through instance() only");
static_assert(!std::is_default_constructible_v<FM>, "FM is reached through instance() only");

const std::filesystem::path kData = std::filesystem::path(ZINDO_SOURCE_DIR) / "assets" / "data";

// A small set with one text per language, so the chosen table is visible.
TranslationSet smallSet() {
    TranslationSet set;
    for (const char* code : {"fr", "en", "es", "de", "it", "pt", "ru", "zh", "ko", "ja"}) {
        // The set takes each table as JSON text, hence dump(). For "it" this stores {"WHO":"it"}
        // under translations_it, so trans("WHO") answers with the code of the table that was read.
        set.set(std::string("translations_") + code, nlohmann::json{{"WHO", code}}.dump());
    }
    return set;
}

class TradTest : public ::testing::Test {
protected:
    // The language list and the device source are put back before init(), so that the reload runs
    // under the defaults. Clearing the source also drops the lambda LanguageChoice installs, which
    // refers to a loop variable that is gone by then.
    void TearDown() override {
        Trad::instance().setAvailableLanguages(Trad::DEFAULT_AVAILABLE_LANGUAGES);
        Trad::instance().setDeviceLanguageSource(nullptr);
        Trad::instance().init(orvid::EmbeddedLocale::load(kData), "fr");
    }
};

// The first two lookups differ only in the case of the key and must give the same text, so callers
// may write keys in either case.
TEST_F(TradTest, EditionFrenchLookup) {
    Trad& trad = Trad::instance();
    trad.init(orvid::EmbeddedLocale::load(kData), "fr");
    EXPECT_EQ(trad.userLanguage(), "fr");
    EXPECT_EQ(trad.trans("save_me"), "Reprendre");
    EXPECT_EQ(trad.trans("SAVE_ME"), "Reprendre");
    EXPECT_EQ(trad.trans("Téléchargez"), "TÉLÉCHARGEZ");  // no table has it: the key upper-cased
    // The share caption has a text of its own (it once fell back to its key).
    EXPECT_EQ(trad.trans("SHARE_LEVEL_DISTANCE_SUB_TITLE"), "Le jeu de Zindo, la petite flamme");
    // The blank before the question mark is a no-break space (U+00A0); a plain space in the table
    // would fail this comparison.
    EXPECT_EQ(trad.trans("RESET_CONFIRM"), "Veux-tu vraiment réinitialiser ta progression\u00A0?");
    EXPECT_EQ(trad.trans("END_GAME_TEXT"),
              "Tu as terminé le jeu, ce n'était pas facile.\nD'autres niveaux arriveront bientôt.");
    // The trailing blank belongs to the text. A table tidied by trimming its values would break
    // this line.
    EXPECT_EQ(trad.trans("FB_LOGIN_GET"), "Reçois ");
    // The two halves are joined with nothing between them, so the blank and the plus sign have to
    // come from the tables themselves.
    EXPECT_EQ(trad.trans("MORE_GAMES_1") + trad.trans("MORE_GAMES_2"), "+ DE JEUX !");
}

TEST_F(TradTest, EnglishTableKeySetDifferences) {
    Trad& trad = Trad::instance();
    trad.init(orvid::EmbeddedLocale::load(kData), "en");
    EXPECT_EQ(trad.userLanguage(), "en");
    // The English table has no NEW_RECORD. The lookup then returns the key and does not borrow the
    // French text, even though French is the fallback when a whole table is absent.
    EXPECT_EQ(trad.trans("NEW_RECORD"), "NEW_RECORD");
    // The key written twice keeps its later text.
    EXPECT_EQ(trad.trans("CONNECTION"), "Log in");
    EXPECT_EQ(trad.trans("FB_DISCONNECT"), "Log out of Facebook");
}

// Without a language argument, init() asks the device source. A region suffix is ignored ("zh-TW"
// gives "zh"), while a code outside the available languages ("pl") and an empty one both end in
// French.
TEST_F(TradTest, LanguageChoice) {
    const struct {
        const char* device;
        const char* language;
    } cases[] = {
        {"zh-TW", "zh"}, {"zh-CN", "zh"}, {"pl", "fr"}, {"", "fr"}, {"ru", "ru"}, {"ja", "ja"}, {"en", "en"},
    };
    for (const auto& c : cases) {
        Trad& trad = Trad::instance();
        // The lambda holds c by reference, so it is good only within this pass of the loop; init()
        // has to be called before the pass ends.
        trad.setDeviceLanguageSource([&] { return std::string(c.device); });
        trad.init(smallSet());
        EXPECT_EQ(trad.userLanguage(), c.language) << c.device;
        EXPECT_EQ(trad.trans("who"), c.language) << c.device;
    }
}

// With no source installed, the code comes from fw::Device. The same "zh-CN" is reported
// differently by the two classes: Trad shortens it to "zh", while T keeps the full code and still
// reads the Chinese table.
TEST_F(TradTest, DeviceLanguageComesFromTheDeviceFactsByDefault) {
    const std::string saved = fw::Device::instance().language();
    fw::Device::instance().setLanguage("zh-CN");
    Trad::instance().init(smallSet());
    EXPECT_EQ(Trad::instance().userLanguage(), "zh");
    T::instance().init(smallSet());
    EXPECT_EQ(T::instance().userLanguage(), "zh-CN");
    EXPECT_EQ(T::instance().trans("who"), "zh");
    // The device object is shared by the whole test program, so its language is put back. The
    // EXPECT checks above do not leave the test when they fail, so this line is still reached.
    fw::Device::instance().setLanguage(saved);
}

TEST_F(TradTest, MissingTableFallsBackToFrenchAndSameLanguageReloadsNothing) {
    Trad& trad = Trad::instance();
    TranslationSet set;
    set.set("translations_fr", R"({"WHO": "fr"})");
    trad.init(set, "de");  // accepted code, but no German table
    EXPECT_EQ(trad.userLanguage(), "fr");
    EXPECT_EQ(trad.trans("WHO"), "fr");

    trad.init(smallSet(), "it");
    // The count is compared with a value taken here and not with a fixed number, because earlier
    // tests have already loaded tables into the same instance.
    const int loads = trad.loadCount();
    trad.setLanguage("it");
    EXPECT_EQ(trad.loadCount(), loads);
    // A real change of language costs exactly one load, and the next lookup already reads the new
    // table.
    trad.setLanguage("es");
    EXPECT_EQ(trad.loadCount(), loads + 1);
    EXPECT_EQ(trad.trans("WHO"), "es");
}

TEST_F(TradTest, BadTableIsAClearError) {
    TranslationSet set;
    set.set("translations_fr", R"({"OK": 3})");
    // The exception is caught by hand because its message matters: it has to name both the table
    // and the key whose value is not a string. FAIL() leaves the test at once if nothing was
    // thrown.
    try {
        Trad::instance().init(set, "fr");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("translations_fr"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("OK"), std::string::npos);
    }
    // This text is cut off in the middle of an array. The JSON library's own exceptions do not
    // derive from std::runtime_error, so init() has to turn a parse failure into one for this
    // check to pass.
    set.set("translations_fr", "[1, 2");
    EXPECT_THROW(Trad::instance().init(set, "fr"), std::runtime_error);
}

// Walks the languages and checks that three answers of FM agree: the font name, the text format
// and the renderer reported to the handler. Russian gets a bitmap font of its own; Chinese, Korean
// and Japanese get device fonts.
TEST_F(TradTest, FontsByLanguage) {
    const struct {
        const char* language;
        const char* font;
        bool device;
    } cases[] = {
        {"fr", "fontRegular", false},    {"en", "fontRegular", false},    {"ru", "fontRegular_ru", false},
        {"zh", "Heiti SC Medium", true}, {"ko", "STHeitiK-Medium", true}, {"ja", "STHeitiJ-Medium", true},
    };
    FM::TextRenderer last = FM::TextRenderer::Bitmap;
    // The handler writes to a local variable by reference, so it must be removed before the test
    // returns, as is done after the loop.
    FM::instance().setTextRendererHandler([&](FM::TextRenderer r) { last = r; });
    for (const auto& c : cases) {
        Trad::instance().init(smallSet(), c.language);
        EXPECT_EQ(FM::instance().getFont("fontRegular"), c.font) << c.language;
        const auto format = FM::instance().textFormat("fontRegular", 18);
        EXPECT_EQ(format.font, c.font) << c.language;
        EXPECT_EQ(format.deviceFont, c.device);
        // Bold goes together with the device font: both are set for "zh", "ko" and "ja" and both
        // are clear for the bitmap languages.
        EXPECT_EQ(format.bold, c.device);
        EXPECT_EQ(format.color, 0xFFFFFFu);
        EXPECT_EQ(format.align, "left");
        // Called without an argument, it derives the renderer from the current language and passes
        // it to the handler, which stores it in last.
        FM::instance().setTextRenderer();
        EXPECT_EQ(last, c.device ? FM::TextRenderer::DeviceFont : FM::TextRenderer::Bitmap) << c.language;
    }
    FM::instance().setTextRendererHandler(nullptr);
    Trad::instance().init(smallSet(), "de");
    // A font name FM does not know comes back unchanged.
    EXPECT_EQ(FM::instance().getFont("noSuchFont"), "noSuchFont");
    // Polish is not one of the edition's languages: French, so bitmap fonts.
    Trad::instance().init(smallSet(), "pl");
    EXPECT_EQ(FM::instance().getFont("fontSmallTitle"), "fontSmallTitle");
    // This static query looks at the code alone. It answers true for "pl" although Trad has just
    // settled on French for that code.
    EXPECT_TRUE(FM::usesDeviceFont("pl"));
    EXPECT_TRUE(FM::usesDeviceFont("cs"));
}

// T falls back differently from Trad: an unknown code such as "xx" becomes English, not French. A
// code it accepts is reported as it is even when the text comes from the English table, as "pl"
// shows.
TEST(StoryTranslatorTest, LanguageChoiceAndLookup) {
    T& t = T::instance();
    const struct {
        const char* device;
        const char* language;
        const char* soon;  // WORLD_SOON in the table read
    } cases[] = {
        {"fr", "fr", "Bientôt disponible"}, {"en", "en", "Coming soon"}, {"xx", "en", "Coming soon"},
        {"zh-CN", "zh-CN", "Coming soon"},  // no Chinese table supplied: read through the English one
        {"pl", "pl", "Coming soon"},
    };
    for (const auto& c : cases) {
        t.setDeviceLanguageSource([&] { return std::string(c.device); });
        t.init(story::EmbeddedLocale::load(kData));
        EXPECT_EQ(t.userLanguage(), c.language) << c.device;
        EXPECT_EQ(t.trans("world_soon"), c.soon) << c.device;
    }
    // The source still refers to the loop variable, which no longer exists, so it is removed
    // before T is used again.
    t.setDeviceLanguageSource(nullptr);
    t.init(story::EmbeddedLocale::load(kData), "en");
    // The key is upper-cased before the search, so mixed case finds WORLD_HOME. The line break is
    // part of the text.
    EXPECT_EQ(t.trans("WORLD_home"), "GREEN\nHOUSE");
    // Only the French table has it: an English reader gets the key, not the French text.
    EXPECT_EQ(t.trans("MORE_GAMES"), "MORE_GAMES");
    EXPECT_EQ(t.trans("no_such_key"), "NO_SUCH_KEY");
}

// Three codes share one table, but userLanguage() keeps the code exactly as it was given. The
// English table is there to show that it is not preferred.
TEST(StoryTranslatorTest, ChineseCodesReadTheChineseTable) {
    TranslationSet set;
    set.set("translations_zh", R"({"WHO": "zh"})");
    set.set("translations_en", R"({"WHO": "en"})");
    for (const char* code : {"zh", "zh-CN", "zh-TW"}) {
        T::instance().init(set, code);
        EXPECT_EQ(T::instance().userLanguage(), code);
        EXPECT_EQ(T::instance().trans("who"), "zh") << code;
    }
}

TEST(TranslationDataTest, EditionTablesHoldTheSameKeysButTheirDifferences) {
    auto keysOf = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        std::vector<std::string> keys;
        // The keys are collected while parsing because the finished object keeps one entry for a
        // repeated key and sorts its keys; both the duplicates and the file order would be lost.
        nlohmann::json::parser_callback_t cb = [&](int depth, nlohmann::json::parse_event_t event,
                                                   nlohmann::json& parsed) {
            // Depth 1 means a key of the outermost object; keys of nested objects would arrive
            // with a greater depth.
            if (depth == 1 && event == nlohmann::json::parse_event_t::key) {
                keys.push_back(parsed.get<std::string>());
            }
            return true;
        };
        const nlohmann::json whole = nlohmann::json::parse(in, cb);
        EXPECT_TRUE(whole.is_object()) << file;
        return keys;
    };
    auto fr = keysOf(kData / "translations_fr.json");
    auto en = keysOf(kData / "translations_en.json");
    // An ASSERT, since front() and back() below must not be called on an empty list.
    ASSERT_EQ(fr.size(), 120u);
    EXPECT_EQ(fr.front(), "SAVE_ME");
    EXPECT_EQ(fr.back(), "CREDIT_LIST");
    // English: the French keys without NEW_RECORD, with CONNECTION and FB_DISCONNECT written twice.
    std::vector<std::string> expected;
    for (const auto& k : fr) {
        if (k != "NEW_RECORD") {
            expected.push_back(k);
        }
    }
    std::vector<std::string> enUnique;
    int connection = 0, disconnect = 0;
    for (const auto& k : en) {
        connection += k == "CONNECTION";
        disconnect += k == "FB_DISCONNECT";
        // Keeps the first place of each key in file order, so the comparison at the end checks the
        // order as well as the content.
        if (std::find(enUnique.begin(), enUnique.end(), k) == enUnique.end()) {
            enUnique.push_back(k);
        }
    }
    EXPECT_EQ(connection, 2);
    EXPECT_EQ(disconnect, 2);
    EXPECT_EQ(enUnique, expected);
}

TEST(TranslationDataTest, EveryEditionLanguageHasItsOwnTableWithItsKeySet) {
    auto read = [](const std::string& code) {
        std::ifstream in(kData / ("translations_" + code + ".json"));
        // ordered_json keeps the keys in file order, which the comparison of keys with expected
        // depends on.
        return nlohmann::ordered_json::parse(in);
    };
    const auto fr = read("fr");
    // Russian translates the French keys; the seven others lack the partner's offer and the credits and
    // add the game-service sign-in.
    for (const char* code : {"de", "es", "it", "pt", "ru", "ja", "zh", "ko"}) {
        SCOPED_TRACE(code);
        const auto table = read(code);
        std::vector<std::string> expected;
        for (const auto& [key, value] : fr.items()) {
            const bool partnerOnly = key == "NUBO_OFFER" || key == "NUBO_OFFER_TITLE" || key == "CREDIT_LIST";
            if (std::string(code) == "ru" || !partnerOnly) {
                expected.push_back(key);
            }
        }
        if (std::string(code) != "ru") {
            // SIGN_IN is appended after the French keys, so in those seven files it has to be the
            // last entry.
            expected.push_back("SIGN_IN");
        }
        std::vector<std::string> keys;
        for (const auto& [key, value] : table.items()) {
            keys.push_back(key);
            // Stops here for a value that is not a string, because get<std::string>() would throw
            // on it.
            ASSERT_TRUE(value.is_string()) << key;
            const std::string text = value.get<std::string>();
            EXPECT_FALSE(text.empty()) << key;
            // The callers fill the same placeholders and rely on the same edge blanks.
            if (fr.contains(key)) {
                const std::string french = fr.at(key).get<std::string>();
                // Only the presence of the placeholder is compared, not its position or how often
                // it occurs, so a translation may move it within the sentence.
                EXPECT_EQ(text.find("{0}") != std::string::npos, french.find("{0}") != std::string::npos)
                    << key;
                EXPECT_EQ(text.back() == ' ', french.back() == ' ') << key;
                EXPECT_EQ(text.front() == ' ', french.front() == ' ') << key;
            }
        }
        EXPECT_EQ(keys, expected);

        // The lookup takes that language's own table: nothing falls back to French.
        Trad::instance().init(orvid::EmbeddedLocale::load(kData), std::string(code));
        EXPECT_EQ(Trad::instance().userLanguage(), code);
        EXPECT_EQ(Trad::instance().trans("play"), table.at("PLAY").get<std::string>());
        // Proves that the text is not the French one; it needs PLAY to differ from French in all
        // eight languages.
        EXPECT_NE(Trad::instance().trans("PLAY"), fr.at("PLAY").get<std::string>());
    }
    // This test does not use the fixture, so it puts Trad back to French itself.
    Trad::instance().init(orvid::EmbeddedLocale::load(kData), std::string("fr"));
}

}  // namespace
}  // namespace zindo
