#pragma once
#include <functional>
#include <string>

namespace zindo::orvid {

class ZindoDataManager;

// Links the player's record to a social-network account at login, and switches records when another
// account logs in on the same device.
class AsynchLoginHandler {
public:
    static constexpr int SYNCH_RESULT_CREATION = 0;  // the record was not linked and now is
    static constexpr int SYNCH_RESULT_UPDATE = 1;    // already linked to this account, or switched

    explicit AsynchLoginHandler(ZindoDataManager& dataManager);

    // Answers before returning. `successCallBack` gets a result code. An account id that is not a safe
    // storage name is refused: nothing changes and `failedCallBack` gets the reason.
    void synchronizeAccountData(const std::string& facebookID, const std::string& playerTag,
                                const std::function<void(int)>& successCallBack,
                                const std::function<void(const std::string&)>& failedCallBack);

private:
    ZindoDataManager& dataManager_;
};

}  // namespace zindo::orvid
