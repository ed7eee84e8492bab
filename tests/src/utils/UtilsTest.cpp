#include <gtest/gtest.h>

#include "utils/Utils.h"

namespace zindo {
namespace {

TEST(UtilsTest, UpperCaseKeepsTheTextButItsSmallLetters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Valide le checkpoint !", "VALIDE LE CHECKPOINT !"},
        {"Félicitations !!", "FÉLICITATIONS !!"},
        {"Chargement échoué", "CHARGEMENT ÉCHOUÉ"},
        {"àçèïôûÿ÷", "ÀÇÈÏÔÛÿ÷"},  // ÿ has no capital in that range; ÷ is no letter
        {"déjà 12 €", "DÉJÀ 12 €"},
        {"", ""},
        {"\xC3", "\xC3"},  // a cut sequence stays as it is
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::toUpperCase(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace zindo
