/*
 * Resets the process-wide story controller, achievement and log instances when built and again
 * when destroyed, so nothing one test leaves there reaches the next. After construction, load puts
 * the record into the user store before the controller is bound to that store and given its
 * worlds.
 */
#include "support/story/StoryWorld.h"

#include "game/achievement/ZindoAchievement.h"
#include "story/StoryController.h"
#include "utils/logger/Logs.h"

namespace zindo::test {

using nlohmann::json;

StoryWorld::StoryWorld() : storage(std::make_shared<fw::LocalStorage>(dir / "storage")), folder(dir / "app") {
    story::ZindoAchievement::destroyInstance();
    story::StoryController::getInstance().clean();
    Logs::getInstance().reset();
    user = std::make_unique<story::User>(*storage, folder, loop, [](bool) {});
}

StoryWorld::~StoryWorld() {
    // This runs while user is still alive: load handed the controller a raw pointer to it, and the
    // members are destroyed only after this body ends.
    story::ZindoAchievement::destroyInstance();
    story::StoryController::getInstance().clean();
    Logs::getInstance().reset();
}

void StoryWorld::load(const json& worlds, const json& record) {
    user->setUserData(record);
    auto& model = story::StoryController::getInstance();
    model.bindUser(user.get());
    model.setWorlds(worlds, "test worlds");
}

// Opens a second store on the same folder, so the answer doesn't come from the live one; a record
// without a progress entry gives a null json.
json StoryWorld::storedRecord() const {
    fw::LocalStorage again(dir / "storage");
    const auto& data = again.getLocal(story::User::STORAGE_NAME)->data();
    return data.contains(story::User::PROGRESS_ENTRY) ? data[story::User::PROGRESS_ENTRY] : json();
}

json StoryWorld::oneWorld(const json& levels) {
    return {{"worlds",
             json::array({{{"label", "home"},
                           {"labelColor", 0xFFFFFF},
                           {"background", json::array({{{"parallax", 0}, {"textureName", "homeBg05"}}})},
                           {"levels", levels}}})}};
}

json StoryWorld::recordWith(const json& levels, std::size_t worlds) {
    json record = story::User::firstRunRecord(worlds);
    record["worlds"][0]["levels"] = levels;
    return record;
}

}  // namespace zindo::test
