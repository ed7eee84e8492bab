/*
 * Forwards each request to one of two translators, chosen by table_ at the call, so use() takes
 * effect from the next call.
 */
#include "utils/FrontEndTexts.h"

#include "utils/T.h"
#include "utils/Trad.h"

namespace zindo {

std::string FrontEndTexts::trans(std::string_view key) {
    return table_ == Table::Story ? T::instance().trans(key) : Trad::instance().trans(key);
}

std::string FrontEndTexts::language() {
    return table_ == Table::Story ? T::instance().userLanguage() : Trad::instance().userLanguage();
}

}  // namespace zindo
