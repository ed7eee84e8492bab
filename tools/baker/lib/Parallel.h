#pragma once

#include <cstddef>
#include <functional>

namespace zindo::tools {

// Runs fn(0) .. fn(count - 1) on up to `jobs` threads; the first exception thrown is rethrown here
// once every started task has ended.
class Parallel {
public:
    static void forEach(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& fn);
    static unsigned defaultJobs();
};

}  // namespace zindo::tools
