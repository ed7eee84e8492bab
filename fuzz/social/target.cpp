// The social network's replies as the game reads them: the scores list (built, then merged) and the
// received requests; a reply is taken or refused, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "orvid/data/User.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    zindo::orvid::User user;
    user.addFriends(text);
    user.updateFriendsScore(text);
    user.updateFriendsWithRequests(text);
    user.getFriendsWithRequest();
    return 0;
}
