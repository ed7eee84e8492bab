#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/EventDispatcher.h"

namespace fw {
class Texture;
}

namespace zindo::orvid {

// One person of the social network as the game knows them: display name, account id, the best distance the
// network lists for them, their place in that list and their profile pictures, loaded on demand by size.
// Always held by shared_ptr (make it with std::make_shared): picture downloads hold it weakly.
//
// Event "complete" (no data, target: the friend) after each picture that loaded; listeners then read it with
// getImage(3).
class Friend : public fw::EventDispatcher, public std::enable_shared_from_this<Friend> {
public:
    // The picture sizes as the network's picture address names them.
    static inline const std::vector<std::string> SIZE_NAME = {"small", "normal", "large", "square"};
    static constexpr const char* COMPLETE = fw::Event::COMPLETE;

    explicit Friend(std::string name = "", std::string facebook_id = "", double score = -1,
                    std::int32_t position = -1);
    ~Friend() override;

    // Name, id, picture address, score and position; pictures already held stay.
    void init(std::string name = "", std::string facebook_id = "", double score = -1,
              std::int32_t position = -1);

    const std::string& getName() const { return name_; }
    const std::string& name() const { return name_; }
    const std::string& getFacebookID() const { return facebook_id_; }
    const std::string& id() const { return facebook_id_; }
    double getScore() const { return score_; }
    double score() const { return score_; }
    void setScore(double score) { score_ = score; }
    std::int32_t position() const { return position_; }
    void setPosition(std::int32_t position) { position_ = position; }
    const std::optional<std::string>& pendingRequestID() const { return pending_request_id_; }
    void setPendingRequestID(std::optional<std::string> id) { pending_request_id_ = std::move(id); }
    double requestSentDate() const { return request_sent_date_; }
    void setRequestSentDate(double date) { request_sent_date_ = date; }
    // The network's graph address + "/" + id + "/picture".
    const std::string& imageUrl() const { return image_url_; }

    // The picture of that size (0 to 3), or nullptr: a load is then started when `mustLoad` and none runs.
    // Throws std::invalid_argument "This size is not valid : " + size for any other size.
    std::shared_ptr<fw::Texture> getImage(int size = 3, bool mustLoad = true);
    // Whether a load of that size runs.
    bool isLoading(int size) const;

    // Called by the picture manager when a download of this friend ends.
    void pictureLoaded(int size, std::shared_ptr<fw::Texture> texture);
    void pictureFailed(int size, const std::string& error);

    // Drops the pictures (logout).
    void releasePictures();

private:
    static void checkSize(int size);

    std::string name_;
    std::string facebook_id_;
    std::string image_url_;
    struct Loading {};
    std::map<int, std::variant<Loading, std::shared_ptr<fw::Texture>>> picture_dictionary_;
    double score_ = -1;
    std::int32_t position_ = -1;
    std::optional<std::string> pending_request_id_;
    double request_sent_date_ = 0;
};

}  // namespace zindo::orvid
