#include "utils/Utils.h"

namespace zindo {

nlohmann::json Utils::clone(const nlohmann::json& source) {
    // nlohmann::json has value semantics: copying builds new containers at every depth.
    return nlohmann::json(source);
}

}  // namespace zindo
