/*
 * Keeps one friend's data and, for each picture size, one of three states: no entry, loading, or a
 * texture. getImage moves a size from none to loading and hands the download to
 * FacebookPictureManager, which answers through pictureLoaded or pictureFailed.
 */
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
    name_ = std::move(name);
    facebook_id_ = std::move(facebook_id);
    image_url_ = FacebookPictureManager::getInstance().graphBaseUrl() + "/" + facebook_id_ + "/picture";
    score_ = score;
    position_ = position;
}

void Friend::checkSize(int size) {
    if (size < 0 || size > 3) {
        throw std::invalid_argument("This size is not valid : " + std::to_string(size));
    }
}

std::shared_ptr<fw::Texture> Friend::getImage(int size, bool mustLoad) {
    checkSize(size);
    auto it = picture_dictionary_.find(size);
    if (it != picture_dictionary_.end()) {
        if (auto* texture = std::get_if<std::shared_ptr<fw::Texture>>(&it->second)) {
            return *texture;
        }
        return nullptr;  // loading
    }
    auto& pictures = FacebookPictureManager::getInstance();
    if (auto cached = pictures.cached(facebook_id_, size)) {
        picture_dictionary_[size] = cached;
        // Noted as a holder so that releaseAll also takes back pictures that came from the cache.
        if (auto self = weak_from_this().lock()) {
            pictures.noteHolder(self);
        }
        return cached;
    }
    if (!mustLoad) {
        return nullptr;
    }
    auto self = weak_from_this().lock();
    if (!self) {
        return nullptr;  // not held by a shared_ptr: nothing can wait for the download
    }
    // The mark must precede load, which can fail before it returns: pictureFailed then erases the
    // mark. Set afterwards, it would stay and block further attempts.
    picture_dictionary_[size] = Loading{};
    pictures.load(self, size);
    return nullptr;
}

bool Friend::isLoading(int size) const {
    auto it = picture_dictionary_.find(size);
    return it != picture_dictionary_.end() && std::holds_alternative<Loading>(it->second);
}

void Friend::pictureLoaded(int size, std::shared_ptr<fw::Texture> texture) {
    checkSize(size);
    // Stored before the event, so that listeners and addFriendTexture can read it through
    // getImage.
    picture_dictionary_[size] = texture;
    dispatchEventWith(COMPLETE);
    FacebookPictureManager::getInstance().addFriendTexture(*this, size);
}

void Friend::pictureFailed(int size, const std::string& error) {
    // Asked again later, the picture loads again.
    if (isLoading(size)) {
        picture_dictionary_.erase(size);
    }
    Debug::log("Error loading facebook friend image :: " + error);
}

void Friend::releasePictures() {
    // Loading marks go too, so a cancelled picture can be requested again.
    picture_dictionary_.clear();
}

}  // namespace zindo::orvid
