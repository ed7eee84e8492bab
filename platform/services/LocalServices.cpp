#include "platform/services/LocalServices.h"

#include "platform/runtime/HttpClient.h"

namespace fw {

LocalServices::LocalServices(MainLoop& loop, TimeSource& time, std::shared_ptr<ServiceScript> script,
                             LocalStorage* storage, UrlOpener* opener, HttpClient* http,
                             const std::filesystem::path& dataFolder)
    : script_(script ? std::move(script) : std::make_shared<ServiceScript>()),
      dialogs_(loop, script_),
      social_(loop, script_, storage, opener),
      games_(loop, script_, storage),
      ads_(loop, script_),
      push_(loop, script_),
      analytics_(dataFolder / "analytics.jsonl", time),
      notifications_(loop, script_, time, storage) {
    // The game services take ownership of the prompt. Members are destroyed in reverse order, so
    // games_ and its prompt go before dialogs_, from which the prompt's destructor still has to
    // remove its listener.
    games_.setRatePrompt(std::make_unique<LocalRatePrompt>(dialogs_, opener, storage, time));
    if (http != nullptr) {
        social_.mountPictures(*http);
    }
}

std::shared_ptr<ServiceScript> LocalServices::loadScript(const std::filesystem::path& file) {
    if (file.empty()) {
        return std::make_shared<ServiceScript>();
    }
    return std::make_shared<ServiceScript>(ServiceScript::load(file));
}

}  // namespace fw
