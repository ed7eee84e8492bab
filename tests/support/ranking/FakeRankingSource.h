#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "orvid/ui/IRankingSource.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Texture.h"

namespace zindo::testing {

// The social side of the ranking widgets, answered by hand: a friends list whose pictures arrive when the
// test says (arrive(i) stores the picture and dispatches "complete" on that friend's record), score readings
// that wait for succeed() / fail(), and permission requests that wait for grant().
class FakeRankingSource : public orvid::IRankingSource {
public:
    struct Friend {
        orvid::RankingWindow::Entry entry;
        std::shared_ptr<fw::EventDispatcher> record = std::make_shared<fw::EventDispatcher>();
        std::shared_ptr<fw::Texture> picture;
    };

    // Adds a friend whose picture has not arrived.
    void add(const std::string& name, const std::string& id, double score) {
        Friend f;
        f.entry = {name, id, score};
        people.push_back(f);
    }
    // The picture of friend i arrives (a square of that colour).
    void arrive(std::size_t i, std::uint32_t argb) {
        people.at(i).picture = fw::Texture::fromColor(8, 8, argb);
        people.at(i).record->dispatchEventWith("complete");
    }

    std::vector<Person> friends() override {
        std::vector<Person> list;
        for (const auto& f : people) {
            auto picture = [this, r = f.record.get()]() -> std::shared_ptr<fw::Texture> {
                for (const auto& p : people) {
                    if (p.record.get() == r) {
                        return p.picture;
                    }
                }
                return nullptr;
            };
            list.push_back({f.entry, f.record, picture});
        }
        return list;
    }
    bool isFriend(const std::string& id) override { return friendIds.count(id) > 0; }
    void getScores(Callback success, Callback failure) override {
        ++readings;
        pendingSuccess = std::move(success);
        pendingFailure = std::move(failure);
    }
    bool isPublishActionsGranted() override { return granted; }
    void requestPublishActions(Callback onGrant) override {
        ++permissionRequests;
        pendingGrant = std::move(onGrant);
    }
    void inviteFriends() override { ++invites; }

    void succeed() {
        auto fn = std::move(pendingSuccess);
        pendingFailure = nullptr;
        if (fn) {
            fn();
        }
    }
    void fail() {
        auto fn = std::move(pendingFailure);
        pendingSuccess = nullptr;
        if (fn) {
            fn();
        }
    }
    void grant() {
        granted = true;
        auto fn = std::move(pendingGrant);
        if (fn) {
            fn();
        }
    }

    std::vector<Friend> people;
    std::set<std::string> friendIds;
    bool granted = true;
    int readings = 0;
    int permissionRequests = 0;
    int invites = 0;
    Callback pendingSuccess;
    Callback pendingFailure;
    Callback pendingGrant;
};

}  // namespace zindo::testing
