/*
 * Spreads a run of indexes over several threads: workers, the calling thread among them, draw the
 * next index from a shared atomic counter until it passes the count or a call throws.
 */
#include "baker/lib/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace zindo::tools {

void Parallel::forEach(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& fn) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorMutex;
    auto worker = [&] {
        while (!failed.load()) {
            const std::size_t i = next.fetch_add(1);
            if (i >= count) {
                return;
            }
            try {
                fn(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(errorMutex);
                if (!error) {
                    error = std::current_exception();
                }
                failed = true;
            }
        }
    };
    // Never more workers than items: count 3 with jobs 8 gives 3, two new threads plus the caller.
    // Count 0 gives 0, and the caller's worker() returns at once.
    const unsigned n = static_cast<unsigned>(std::min<std::size_t>(std::max(1u, jobs), count));
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < n; ++t) {
        threads.emplace_back(worker);
    }
    worker();
    for (auto& t : threads) {
        t.join();
    }
    // Read without the lock, since the joins above leave no other worker running.
    if (error) {
        std::rethrow_exception(error);
    }
}

unsigned Parallel::defaultJobs() {
    // hardware_concurrency() may return 0 when the number is unknown; the lower bound turns that
    // into one job.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

}  // namespace zindo::tools
