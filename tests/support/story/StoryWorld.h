#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "User.h"
#include "platform/runtime/AppFolder.h"
#include "platform/runtime/LocalStorage.h"
#include "platform/runtime/MainLoop.h"
#include "support/ScratchFolder.h"

namespace zindo::test {

// The story model over a scratch store: a fresh model, achievements and event log, a user store whose
// record the test gives, and worlds the test gives. Everything is dropped again at the end.
class StoryWorld {
public:
    StoryWorld();
    ~StoryWorld();
    StoryWorld(const StoryWorld&) = delete;
    StoryWorld& operator=(const StoryWorld&) = delete;

    // Installs the record, binds the store and takes the worlds document.
    void load(const nlohmann::json& worlds, const nlohmann::json& record);
    // The record as the storage folder holds it now.
    nlohmann::json storedRecord() const;

    // A worlds document of one world ("home") with the given level objects.
    static nlohmann::json oneWorld(const nlohmann::json& levels);
    // A progress record whose first world holds the given level records (the others their first level).
    static nlohmann::json recordWith(const nlohmann::json& levels, std::size_t worlds = 1);

    ScratchFolder dir{"story"};
    std::shared_ptr<fw::LocalStorage> storage;
    fw::AppFolder folder;
    fw::MainLoop loop;
    std::unique_ptr<story::User> user;
};

}  // namespace zindo::test
