/*
 * Holds the one ranking source shared by the process; standard throws std::logic_error until
 * setStandard has supplied one, and again after it was given null.
 */
#include "orvid/ui/IRankingSource.h"

#include <stdexcept>

namespace zindo::orvid {

namespace {

std::shared_ptr<IRankingSource>& slot() {
    static std::shared_ptr<IRankingSource> source;
    return source;
}

}  // namespace

std::shared_ptr<IRankingSource> IRankingSource::standard() {
    if (!slot()) {
        throw std::logic_error("The ranking widgets need the social side: no ranking source is set");
    }
    return slot();
}

void IRankingSource::setStandard(std::shared_ptr<IRankingSource> source) {
    slot() = std::move(source);
}

}  // namespace zindo::orvid
