#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zindo {

// One graph request waiting in the social client's queue: a path relative to the graph interface, a method
// (passed to the social network as written), parameters and the publish permission it needs, if any.
class FBGraphRequest {
public:
    static inline const std::string GET = "get";
    static inline const std::string POST = "post";
    static inline const std::string DELETE = "delete";

    explicit FBGraphRequest(std::string graphPath, std::string httpMethod = GET,
                            std::optional<nlohmann::json> params = std::nullopt,
                            std::optional<std::string> publishPermissions = std::nullopt)
        : graphPath_(std::move(graphPath)),
          httpMethod_(std::move(httpMethod)),
          params_(std::move(params)),
          publishPermissions_(std::move(publishPermissions)) {}

    const std::string& graphPath() const { return graphPath_; }
    const std::string& httpMethod() const { return httpMethod_; }
    const std::optional<nlohmann::json>& params() const { return params_; }
    const std::optional<std::string>& publishPermissions() const { return publishPermissions_; }

    // Same path, method, parameters and permission.
    bool operator==(const FBGraphRequest& other) const = default;

private:
    std::string graphPath_;
    std::string httpMethod_;
    std::optional<nlohmann::json> params_;
    std::optional<std::string> publishPermissions_;
};

}  // namespace zindo
