#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fw {
class HttpClient;
class Texture;
}  // namespace fw

namespace zindo::orvid {

class Friend;

// The one access point for the friends' profile pictures. It downloads them through the engine's HTTP client
// (address + "?type=" + the size's name, redirects followed), at most Limits::maxRunning at once, http and
// https only (and the social network's own local address), with a byte cap, a pixel cap, PNG or JPEG only and
// a time-out; it keeps every loaded picture by account id and size, so that a friend record made at the next
// login finds it, and releases them all at logout.
class FacebookPictureManager {
public:
    static constexpr int SIZE_SMALL = 0;
    static constexpr int SIZE_NORMAL = 1;
    static constexpr int SIZE_LARGE = 2;
    static constexpr int SIZE_SQUARE = 3;

    // The download limits.
    struct Limits {
        std::size_t maxRunning = 4;
        std::size_t maxBytes = 512 * 1024;
        int maxSide = 1024;  // pixels, either side
        std::int64_t timeOutMs = 15000;
    };

    static FacebookPictureManager& getInstance();
    FacebookPictureManager(const FacebookPictureManager&) = delete;
    FacebookPictureManager& operator=(const FacebookPictureManager&) = delete;

    // The client downloads go through (none: every load fails), and the social network's graph address,
    // under which the pictures are (a setting; it may be the network's local address).
    void setHttpClient(fw::HttpClient* http);
    void setGraphBaseUrl(std::string url) { graphBaseUrl_ = std::move(url); }
    void setLimits(const Limits& limits) { limits_ = limits; }
    const Limits& limits() const { return limits_; }
    const std::string& graphBaseUrl() const { return graphBaseUrl_; }

    // The friend's picture of that size (there is no atlas, so the friend's own).
    std::shared_ptr<fw::Texture> getTexture(Friend& friendRecord, int size, bool mustLoad);
    // Registers a freshly loaded picture.
    void addFriendTexture(Friend& friendRecord, int size);
    // The picture atlas is not built: pictures are drawn from their own textures. Only clears the due flag.
    void updateRenderTexture();
    bool needUpdate() const { return needUpdate_; }
    double surfaceNeeded() const { return surfaceNeeded_; }

    // Starts (or queues) the download of one picture of that friend; the friend hears the outcome, unless it
    // is gone by then.
    void load(const std::shared_ptr<Friend>& friendRecord, int size);
    // A picture already loaded for that account and size.
    std::shared_ptr<fw::Texture> cached(const std::string& facebookId, int size) const;
    // Notes a record that holds pictures, so that releaseAll takes them back.
    void noteHolder(const std::shared_ptr<Friend>& friendRecord);

    std::size_t runningDownloads() const { return running_.size(); }
    std::size_t queuedDownloads() const { return queue_.size(); }
    std::size_t mostRunningAtOnce() const { return mostRunning_; }

    // Cancels every download and forgets every picture (logout, the application's end).
    void releaseAll();

    // Whether a picture address may be downloaded: http, https, or "local://" (served by the HTTP client's
    // local mounts only, such as the social network stand-in's: never the disk or the network).
    bool isAllowedUrl(const std::string& url) const;
    // The image's size read from a PNG or JPEG header; {0, 0} for anything else.
    static std::pair<int, int> imageSize(const std::vector<std::uint8_t>& bytes);

private:
    FacebookPictureManager() = default;
    struct Job {
        std::weak_ptr<Friend> friendRecord;
        std::string facebookId;
        int size = 0;
        std::string url;
    };
    void startNext();
    void finish(std::uint64_t requestId, const Job& job, bool ok, const std::string& error,
                std::shared_ptr<fw::Texture> texture);

    fw::HttpClient* http_ = nullptr;
    std::string graphBaseUrl_;
    Limits limits_;
    std::deque<Job> queue_;
    std::map<std::uint64_t, Job> running_;  // what each running download is for (its size among others)
    std::size_t mostRunning_ = 0;
    std::map<std::pair<std::string, int>, std::shared_ptr<fw::Texture>> cache_;
    std::vector<std::weak_ptr<Friend>> holders_;
    std::map<std::string, std::array<std::shared_ptr<fw::Texture>, 4>> friendPending_;
    double surfaceNeeded_ = 0;
    bool needUpdate_ = false;
    std::uint64_t generation_ = 0;  // grows at releaseAll: downloads of before are dropped
};

}  // namespace zindo::orvid
