/*
 * Moves the key and value into the request, sparing a second copy.
 */
#include "data/UpdateRequest.h"

#include <utility>

namespace zindo {

UpdateRequest::UpdateRequest(std::string propertyName, nlohmann::json value, bool save)
    : propertyName_(std::move(propertyName)), value_(std::move(value)), save_(save) {}

}  // namespace zindo
