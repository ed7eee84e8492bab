/*
 * Each method asks the shared Logs instance whether the name is running before it acts, so the
 * call that would throw for a wrong state is not made. After reporting a misuse, start and stop
 * return false and leave the running event as it was.
 */
#include "utils/logger/TimedEvent.h"

#include "utils/logger/Logs.h"

namespace zindo {

bool TimedEvent::start(const std::string& name, const nlohmann::json& data) {
    auto& log = Logs::getInstance();
    if (log.isRunning(name)) {
        log.logError(ERROR_NAME, "started twice: " + name);
        return false;
    }
    log.logTimeBasedEvent(name, data);
    return true;
}

bool TimedEvent::stop(const std::string& name) {
    auto& log = Logs::getInstance();
    if (!log.isRunning(name)) {
        log.logError(ERROR_NAME, "stopped while not running: " + name);
        return false;
    }
    log.stopTimeBasedEvent(name);
    return true;
}

void TimedEvent::stopIfRunning(const std::string& name) {
    auto& log = Logs::getInstance();
    if (log.isRunning(name)) {
        log.stopTimeBasedEvent(name);
    }
}

}  // namespace zindo
