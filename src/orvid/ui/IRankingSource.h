#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvid/ui/RankingWindow.h"

namespace fw {
class EventDispatcher;
class Texture;
}  // namespace fw

namespace zindo::orvid {

// What the ranking widgets ask of the social side: the friends list as the last scores reading left it,
// a new reading, the publish permission and the invite dialog. The application's source is the social
// login flow's (set at start-up with setStandard); tests give their own.
class IRankingSource {
public:
    // One person of the friends list: the entry the rankings read, the record whose "complete" event says
    // that its picture arrived, and that picture (the square size; nullptr while it has not arrived).
    struct Person {
        RankingWindow::Entry entry;
        std::shared_ptr<fw::EventDispatcher> record;
        std::function<std::shared_ptr<fw::Texture>()> picture;
    };
    using Callback = std::function<void()>;

    virtual ~IRankingSource() = default;

    // The friends in the list's order (which is the ranking), the player's own entry included, listed scores.
    virtual std::vector<Person> friends() = 0;
    // Whether the id is one of the player's friends.
    virtual bool isFriend(const std::string& username) = 0;
    // Reads the scores again; exactly one callback runs when the reading ends (maybe never while nobody is
    // logged in). `friends()` is up to date when the success callback runs.
    virtual void getScores(Callback success, Callback failure) = 0;
    virtual bool isPublishActionsGranted() = 0;
    // Asks for the publish permission; `granted` runs once it is granted (never on a refusal).
    virtual void requestPublishActions(Callback granted) = 0;
    virtual void inviteFriends() = 0;

    // The application's source.
    static std::shared_ptr<IRankingSource> standard();
    static void setStandard(std::shared_ptr<IRankingSource> source);
};

}  // namespace zindo::orvid
