/*
 * Checks the account id, then links an unnamed record to it or switches to that account's record,
 * and reports through the callbacks.
 */
#include "orvid/data/AsynchLoginHandler.h"

#include "orvid/data/ZindoDataManager.h"

namespace zindo::orvid {

AsynchLoginHandler::AsynchLoginHandler(ZindoDataManager& dataManager) : dataManager_(dataManager) {}

void AsynchLoginHandler::synchronizeAccountData(
    const std::string& facebookID, const std::string& playerTag,
    const std::function<void(int)>& successCallBack,
    const std::function<void(const std::string&)>& failedCallBack) {
    // The id names a storage object later ("state_" + id): refuse what could reach outside that name.
    if (!ZindoDataManager::isSafeAccountId(facebookID)) {
        if (failedCallBack) {
            failedCallBack("account id refused: not a safe storage name");
        }
        return;
    }
    DataState& state = dataManager_.getDataState();
    // An empty username means the record is not linked yet; it keeps its content and gains the
    // name and tag.
    if (state.getUsername().empty()) {
        state.setPlayerTag(playerTag);
        state.setUsername(facebookID);
        if (successCallBack) {
            successCallBack(SYNCH_RESULT_CREATION);
        }
        return;
    }
    // The save comes first, while the state still belongs to the previous account.
    if (state.getUsername() != facebookID) {
        dataManager_.saveLoggedState();
        dataManager_.tryToRetrieveSavedState(facebookID);
    }
    // Calling an empty std::function would throw, hence the test.
    if (successCallBack) {
        successCallBack(SYNCH_RESULT_UPDATE);
    }
}

}  // namespace zindo::orvid
