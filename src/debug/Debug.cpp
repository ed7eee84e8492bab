#include "debug/Debug.h"

#include <iostream>
#include <utility>

namespace zindo {

namespace {
Debug::Sink& sink() {
    static Debug::Sink s;
    return s;
}
}  // namespace

void Debug::log(const std::string& str) {
    if (sink()) {
        sink()(str);
        return;
    }
    std::clog << str << '\n';
}

Debug::Sink Debug::setSink(Sink newSink) {
    return std::exchange(sink(), std::move(newSink));
}

}  // namespace zindo
