/*
 * Loads randomly damaged copies of the real French table through Trad and T. Each round must end
 * either in a normal load or in a std::runtime_error that names the table; another exception type
 * would escape the catch and fail the test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "utils/T.h"
#include "utils/Trad.h"

namespace zindo {
namespace {

// Damaged tables (bytes changed, cut short) either load or give a clear error; they never crash.
TEST(TranslationFuzzTest, DamagedTablesNeverCrash) {
    std::ifstream in(std::filesystem::path(ZINDO_SOURCE_DIR) / "assets" / "data" / "translations_fr.json",
                     std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string table = whole.str();
    ASSERT_FALSE(table.empty());

    std::mt19937 random(20261226);  // fixed seed: the same damage on every run
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        std::string damaged = table;
        // Gives 1 to 8 edits; two may hit the same byte, and a new byte may equal the old one.
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
        }
        if (round % 5 == 0) {
            // Every fifth round also cuts the text to a length from 0 to one byte less than the
            // whole.
            damaged.resize(random() % damaged.size());
        }
        TranslationSet set;
        set.set("translations_fr", damaged);
        try {
            Trad::instance().init(set, "fr");
            (void)Trad::instance().trans("SAVE_ME");
            // Reached only when Trad accepted the table.
            T::instance().init(set, "fr");
            (void)T::instance().trans("save_me");
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("translations_fr"), std::string::npos) << e.what();
            ++refused;
        }
    }
    // Without one refusal the error path would never have been exercised.
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace zindo
