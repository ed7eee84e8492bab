/*
 * Caches texture lists by name in a single instance that init creates and release destroys. A
 * lookup goes to the bound asset manager only on a miss. Call init before instance, and clean when
 * the loaded textures change, since cached lists are not refreshed.
 */
#include "utils/AssetsDictionary.h"

#include <stdexcept>

#include "platform/assets/AssetManager.h"

namespace zindo {

namespace {
struct Binding {
    std::shared_ptr<fw::AssetManager> manager;
    std::unique_ptr<AssetsDictionary> instance;
};
Binding& binding() {
    static Binding b;
    return b;
}
}  // namespace

void AssetsDictionary::init(std::shared_ptr<fw::AssetManager> assetManager) {
    binding().manager = std::move(assetManager);
    // Replacing the instance destroys the former one, so references from instance() or
    // getTextures() must not be kept across init.
    binding().instance = std::make_unique<AssetsDictionary>();
}

AssetsDictionary& AssetsDictionary::instance() {
    if (!binding().manager || !binding().instance) {
        throw std::logic_error("You need to init this class");
    }
    return *binding().instance;
}

void AssetsDictionary::release() {
    binding().manager.reset();
    binding().instance.reset();
}

// The returned reference lasts until clean, release or a new init; adding other names does not
// move map entries. An empty result is cached too, so a name asked for before its textures are
// loaded stays empty until clean.
const AssetsDictionary::TextureList& AssetsDictionary::getTextures(const std::string& name) {
    auto it = textureDictionary_.find(name);
    if (it == textureDictionary_.end()) {
        TextureList list;
        if (binding().manager) {
            list = binding().manager->getTextures(name);
        }
        it = textureDictionary_.emplace(name, std::move(list)).first;
    }
    return it->second;
}

void AssetsDictionary::clean() {
    textureDictionary_.clear();
}

}  // namespace zindo
