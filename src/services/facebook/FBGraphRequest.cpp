/*
 * Takes each argument by value and moves it into its member, so temporaries are not copied; absent
 * parameters or permission stay empty optionals.
 */
#include "services/facebook/FBGraphRequest.h"

namespace zindo {

FBGraphRequest::FBGraphRequest(std::string graphPath, std::string httpMethod,
                               std::optional<nlohmann::json> params,
                               std::optional<std::string> publishPermissions)
    : graphPath_(std::move(graphPath)),
      httpMethod_(std::move(httpMethod)),
      params_(std::move(params)),
      publishPermissions_(std::move(publishPermissions)) {}

}  // namespace zindo
