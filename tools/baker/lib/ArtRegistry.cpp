/*
 * Keeps a map from names to drawing functions, filled by Registrar objects through one shared
 * registry and read back by name. A name belongs to its first drawing: a second one under it
 * throws.
 */
#include "baker/lib/ArtRegistry.h"

#include <stdexcept>

namespace zindo::tools {

ArtRegistry::Registrar::Registrar(std::initializer_list<std::pair<const char*, DrawFn>> drawings) {
    for (const auto& [name, fn] : drawings) {
        ArtRegistry::global().add(name, fn);
    }
}

ArtRegistry& ArtRegistry::global() {
    // Built on the first call, so a static Registrar in another source file can register before
    // main, whatever order the files are initialised in.
    static ArtRegistry registry;
    return registry;
}

void ArtRegistry::add(const std::string& name, DrawFn fn) {
    if (!drawings_.emplace(name, std::move(fn)).second) {
        throw std::logic_error("two drawings are registered as \"" + name + "\"");
    }
}

const DrawFn* ArtRegistry::find(const std::string& name) const {
    auto it = drawings_.find(name);
    // Map entries stay put when others are added, so the pointer holds for as long as the registry
    // does.
    return it == drawings_.end() ? nullptr : &it->second;
}

std::vector<std::string> ArtRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, fn] : drawings_) {
        out.push_back(name);
    }
    return out;
}

}  // namespace zindo::tools
