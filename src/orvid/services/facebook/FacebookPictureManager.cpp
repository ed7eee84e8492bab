/*
 * Fetches friends' profile pictures over HTTP, turns them into textures and caches them by account
 * id and size. A job enters through load, waits in the queue until startNext finds a free slot,
 * and ends in finish, which tells the friend and calls startNext again, so that the queue drains
 * by itself. Jobs hold their friend weakly, so a pending download keeps no record alive.
 * releaseAll empties the shared queue, running map and cache together and raises the generation
 * number, by which late completions are recognised and dropped.
 */
#include "orvid/services/facebook/FacebookPictureManager.h"

#include <algorithm>
#include <exception>

#include "debug/Debug.h"
#include "orvid/services/facebook/Friend.h"
#include "platform/display/ImageDecoder.h"
#include "platform/display/Texture.h"
#include "platform/runtime/HttpClient.h"

namespace zindo::orvid {

namespace {

// Most significant byte first: 0x01 0x2C gives 1 * 256 + 44 = 300. Nothing is bounds-checked here,
// so the caller must have made sure that `at + bytes` lies within the buffer.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    }
    return v;
}

// A text shorter than the prefix compares unequal, and an empty prefix matches nothing.
bool startsWith(const std::string& text, const std::string& prefix) {
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

FacebookPictureManager& FacebookPictureManager::getInstance() {
    static FacebookPictureManager manager;
    return manager;
}

void FacebookPictureManager::setHttpClient(fw::HttpClient* http) {
    // The release runs while http_ still points at the old client, because running requests must
    // be cancelled on the client that issued them. Setting the same client again keeps downloads
    // and cache.
    if (http_ != http) {
        releaseAll();
    }
    http_ = http;
}

std::shared_ptr<fw::Texture> FacebookPictureManager::getTexture(Friend& friendRecord, int size,
                                                                bool mustLoad) {
    return friendRecord.getImage(size, mustLoad);
}

void FacebookPictureManager::addFriendTexture(Friend& friendRecord, int size) {
    needUpdate_ = true;
    auto& slots = friendPending_[friendRecord.id()];
    // Asking without mustLoad cannot start a download, and getImage throws for a size outside 0 to
    // 3 before the four slots are indexed.
    auto texture = friendRecord.getImage(size, false);
    // The area counts only when an empty slot is filled: a first 50 x 50 picture adds 2500, and
    // one that replaces it adds nothing.
    if (!slots[static_cast<std::size_t>(size)] && texture) {
        surfaceNeeded_ += texture->width() * texture->height();
    }
    slots[static_cast<std::size_t>(size)] = texture;
}

void FacebookPictureManager::updateRenderTexture() {
    needUpdate_ = false;
}

std::shared_ptr<fw::Texture> FacebookPictureManager::cached(const std::string& facebookId, int size) const {
    auto it = cache_.find({facebookId, size});
    return it == cache_.end() ? nullptr : it->second;
}

bool FacebookPictureManager::isAllowedUrl(const std::string& url) const {
    return startsWith(url, "http://") || startsWith(url, "https://") || startsWith(url, "local://");
}

// Reads only header bytes, so that the size limit can be applied before anything is decoded. The
// pair is width, then height.
std::pair<int, int> FacebookPictureManager::imageSize(const std::vector<std::uint8_t>& b) {
    static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // After the 8-byte signature come the chunk length and, at 12, the chunk type IHDR; width is
    // at 16 and height at 20, hence the minimum of 24 bytes.
    if (b.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), b.begin()) && b[12] == 'I' &&
        b[13] == 'H' && b[14] == 'D' && b[15] == 'R') {
        // A 32-bit field could turn negative as an int. Clamped, 0xFFFFFFFF becomes 1073741824,
        // which the default side limit still refuses.
        return {static_cast<int>(std::min<std::uint32_t>(bigEndian(b, 16, 4), 1u << 30)),
                static_cast<int>(std::min<std::uint32_t>(bigEndian(b, 20, 4), 1u << 30))};
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        std::size_t at = 2;
        // Walks the JPEG segments from marker to marker until a frame header gives the size; the
        // four bytes needed are the marker and the segment length.
        while (at + 4 <= b.size()) {
            if (b[at] != 0xFF) {
                return {0, 0};
            }
            const std::uint8_t marker = b[at + 1];
            if (marker == 0xFF) {
                ++at;  // fill byte
                continue;
            }
            // These markers stand alone, with no length field after them, so only their two bytes
            // are skipped.
            if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
                at += 2;
                continue;
            }
            const std::size_t length = bigEndian(b, at + 2, 2);
            // Frame headers are C0 to CF, except C4 (Huffman tables), C8 (reserved) and CC
            // (arithmetic coding conditioning), which carry no picture size.
            const bool frame =
                marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (at + 9 > b.size()) {
                    return {0, 0};
                }
                // The frame stores height at +5 before width at +7, so the two are swapped into
                // the returned order.
                return {static_cast<int>(bigEndian(b, at + 7, 2)), static_cast<int>(bigEndian(b, at + 5, 2))};
            }
            if (length < 2) {
                return {0, 0};
            }
            // The length counts its own two bytes but not the marker: a length of 16 moves on by
            // 18. Below 2 it would be malformed, hence the check above.
            at += 2 + length;
        }
    }
    return {0, 0};
}

void FacebookPictureManager::noteHolder(const std::shared_ptr<Friend>& friendRecord) {
    // Dead records and an earlier entry of the same friend are dropped, so a live record is listed
    // once.
    std::erase_if(holders_, [&](const std::weak_ptr<Friend>& w) {
        auto f = w.lock();
        return !f || f == friendRecord;
    });
    holders_.push_back(friendRecord);
}

void FacebookPictureManager::load(const std::shared_ptr<Friend>& friendRecord, int size) {
    if (!friendRecord) {
        return;
    }
    // Size 3 appends "?type=square"; a size without a name makes at() throw before anything is
    // queued.
    Job job{friendRecord, friendRecord->id(), size,
            friendRecord->imageUrl() + "?type=" + Friend::SIZE_NAME.at(static_cast<std::size_t>(size))};
    queue_.push_back(std::move(job));
    startNext();
}

void FacebookPictureManager::startNext() {
    // Jobs that are dropped or refused take no slot, so the loop goes on to the next one until the
    // slots are full or the queue is empty.
    while (running_.size() < limits_.maxRunning && !queue_.empty()) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        auto target = job.friendRecord.lock();
        if (!target) {
            continue;  // the record is gone: nobody wants this picture any more
        }
        if (!http_ || !isAllowedUrl(job.url)) {
            target->pictureFailed(job.size, http_ ? "address refused" : "no HTTP client");
            continue;
        }
        fw::HttpFetchOptions options;
        options.timeoutMs = limits_.timeOutMs;
        // A third of the total time, but at least 1 ms: 15000 gives 5000, while 2 would divide
        // down to 0.
        options.connectTimeoutMs = std::max<std::int64_t>(1, limits_.timeOutMs / 3);
        options.maxBytes = limits_.maxBytes;
        options.maxRedirects = 5;
        const std::uint64_t generation = generation_;
        // The id is known only once fetchBytes returns; completions never run inside the call.
        auto idHolder = std::make_shared<std::uint64_t>(0);
        const auto id = http_->fetchBytes(
            job.url,
            [this, idHolder, generation](const fw::HttpResponse& response) {
                if (generation != generation_) {
                    return;
                }
                auto it = running_.find(*idHolder);
                if (it == running_.end()) {
                    return;
                }
                // A copy, because finish erases the map entry before it uses the job.
                Job done = it->second;
                if (!response.ok) {
                    finish(*idHolder, done, false,
                           response.error.empty() ? "HTTP status " + std::to_string(response.status)
                                                  : response.error,
                           nullptr);
                    return;
                }
                // The header is checked first, so a small file that declares huge dimensions never
                // reaches the decoder.
                const auto [w, h] = imageSize(response.body);
                if (w <= 0 || h <= 0) {
                    finish(*idHolder, done, false, "not a PNG or JPEG picture", nullptr);
                    return;
                }
                if (w > limits_.maxSide || h > limits_.maxSide) {
                    finish(*idHolder, done, false, "picture too large", nullptr);
                    return;
                }
                try {
                    auto image = fw::ImageDecoder::decodeMemory(response.body, "friend picture");
                    if (image.width > limits_.maxSide || image.height > limits_.maxSide) {
                        finish(*idHolder, done, false, "picture too large", nullptr);
                        return;
                    }
                    auto texture = fw::Texture::fromPixels(image.width, image.height, std::move(image.rgba));
                    finish(*idHolder, done, true, "", texture);
                } catch (const std::exception& e) {
                    finish(*idHolder, done, false, e.what(), nullptr);
                }
            },
            options);
        *idHolder = id;
        running_[id] = std::move(job);
        mostRunning_ = std::max(mostRunning_, running_.size());
    }
}

void FacebookPictureManager::finish(std::uint64_t requestId, const Job& job, bool ok,
                                    const std::string& error, std::shared_ptr<fw::Texture> texture) {
    // Erasing first frees the slot for the startNext below. A good picture is cached even when its
    // friend is gone, so a later record of the same account finds it.
    running_.erase(requestId);
    if (ok) {
        cache_[{job.facebookId, job.size}] = texture;
    }
    if (auto target = job.friendRecord.lock()) {
        if (ok) {
            noteHolder(target);
            target->pictureLoaded(job.size, texture);
        } else {
            target->pictureFailed(job.size, error);
        }
    }
    startNext();
}

void FacebookPictureManager::releaseAll() {
    // Raised before the cancels: a completion delivered during one would otherwise reach finish,
    // which erases from running_ while this loop walks it.
    ++generation_;
    if (http_) {
        for (const auto& [id, job] : running_) {
            http_->cancel(id);
        }
    }
    // Strong references are gathered before the lists are cleared. Friends with only queued or
    // running jobs belong here too, since their loading marks must go; one listed twice is merely
    // cleared twice.
    std::vector<std::shared_ptr<Friend>> waiting;
    for (auto& [id, job] : running_) {
        if (auto f = job.friendRecord.lock()) {
            waiting.push_back(f);
        }
    }
    for (auto& job : queue_) {
        if (auto f = job.friendRecord.lock()) {
            waiting.push_back(f);
        }
    }
    for (auto& holder : holders_) {
        if (auto f = holder.lock()) {
            waiting.push_back(f);
        }
    }
    holders_.clear();
    running_.clear();
    queue_.clear();
    cache_.clear();
    friendPending_.clear();
    surfaceNeeded_ = 0;
    needUpdate_ = false;
    for (auto& f : waiting) {
        f->releasePictures();
    }
}

}  // namespace zindo::orvid
