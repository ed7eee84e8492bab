#include "orvid/services/facebook/Friend.h"

#include <stdexcept>

#include "debug/Debug.h"
#include "orvid/services/facebook/FacebookPictureManager.h"
#include "platform/display/Texture.h"

namespace zindo::orvid {

Friend::Friend(std::string name, std::string facebook_id, double score, std::int32_t position) {
    init(std::move(name), std::move(facebook_id), score, position);
}

Friend::~Friend() = default;

void Friend::init(std::string name, std::string facebook_id, double score, std::int32_t position) {
    _name = std::move(name);
    _facebook_id = std::move(facebook_id);
    _image_url = FacebookPictureManager::getInstance().graphBaseUrl() + "/" + _facebook_id + "/picture";
    _score = score;
    _position = position;
}

void Friend::checkSize(int size) {
    if (size < 0 || size > 3) {
        throw std::invalid_argument("This size is not valid : " + std::to_string(size));
    }
}

std::shared_ptr<fw::Texture> Friend::getImage(int size, bool mustLoad) {
    checkSize(size);
    auto it = _picture_dictionary.find(size);
    if (it != _picture_dictionary.end()) {
        if (auto* texture = std::get_if<std::shared_ptr<fw::Texture>>(&it->second)) {
            return *texture;
        }
        return nullptr;  // loading
    }
    auto& pictures = FacebookPictureManager::getInstance();
    if (auto cached = pictures.cached(_facebook_id, size)) {
        _picture_dictionary[size] = cached;
        return cached;
    }
    if (!mustLoad) {
        return nullptr;
    }
    auto self = weak_from_this().lock();
    if (!self) {
        return nullptr;  // not held by a shared_ptr: nothing can wait for the download
    }
    _picture_dictionary[size] = Loading{};
    pictures.load(self, size);
    return nullptr;
}

bool Friend::isLoading(int size) const {
    auto it = _picture_dictionary.find(size);
    return it != _picture_dictionary.end() && std::holds_alternative<Loading>(it->second);
}

void Friend::pictureLoaded(int size, std::shared_ptr<fw::Texture> texture) {
    checkSize(size);
    _picture_dictionary[size] = texture;
    dispatchEventWith(COMPLETE);
    FacebookPictureManager::getInstance().addFriendTexture(*this, size);
}

void Friend::pictureFailed(int size, const std::string& error) {
    // Asked again later, the picture loads again.
    if (isLoading(size)) {
        _picture_dictionary.erase(size);
    }
    Debug::log("Error loading facebook friend image :: " + error);
}

void Friend::releasePictures() {
    _picture_dictionary.clear();
}

}  // namespace zindo::orvid
