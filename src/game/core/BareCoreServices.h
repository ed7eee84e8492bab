#pragma once

#include <array>

#include "game/core/ICoreServices.h"

namespace zindo {

// What the bare level screen reports to: nothing is logged or sent; checkpoint values live for the
// program's run only, so a checkpoint opens once.
class BareCoreServices : public ICoreServices {
public:
    void countInfo(const std::string& counter) override;
    void incrementAchievementValue(const std::string& tag, std::int32_t by) override;
    void checkFriendsAchievement(bool send) override;
    void logAppEvent(const std::string& name, const std::map<std::string, std::string>& params) override;
    std::int32_t getCheckPointTime(std::int32_t number) override;
    void saveCheckPointTime(std::int32_t value, std::int32_t number) override;
    bool isPCPActivated(const std::string& name) override;

private:
    std::array<std::int32_t, 9> checkPoints_{-1, -1, -1, -1, -1, -1, -1, -1, -1};
};

}  // namespace zindo
