/*
 * Turns answer outcomes into the lower-case words used in service scripts and back; both functions
 * must keep the same words, so that an outcome written as text reads back unchanged.
 */
#include "platform/services/ServiceOutcome.h"

namespace fw {

std::optional<ServiceOutcome> parseServiceOutcome(const std::string& text) {
    if (text == "success") {
        return ServiceOutcome::Success;
    }
    if (text == "cancel") {
        return ServiceOutcome::Cancel;
    }
    if (text == "failure") {
        return ServiceOutcome::Failure;
    }
    if (text == "silence") {
        return ServiceOutcome::Silence;
    }
    // The match is exact: "Cancel" or an empty text gives nothing.
    return std::nullopt;
}

const char* toString(ServiceOutcome outcome) {
    switch (outcome) {
        case ServiceOutcome::Success:
            return "success";
        case ServiceOutcome::Cancel:
            return "cancel";
        case ServiceOutcome::Failure:
            return "failure";
        case ServiceOutcome::Silence:
            return "silence";
    }
    return "success";
}

}  // namespace fw
