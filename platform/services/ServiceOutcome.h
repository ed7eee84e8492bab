#pragma once

#include <optional>
#include <string>

namespace fw {

// How a stand-in answers one call: as asked, cancelled by the player, failed, or not at all.
enum class ServiceOutcome { Success, Cancel, Failure, Silence };

std::optional<ServiceOutcome> parseServiceOutcome(const std::string& text);  // "success", "cancel", ...
const char* toString(ServiceOutcome outcome);

}  // namespace fw
