#include "platform/render/PageDecoder.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace fw {

PageDecoder::PageDecoder(int maxThreads) : maxThreads_(maxThreads) {
    if (maxThreads_ <= 0) {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        maxThreads_ = std::clamp(cores / 2, 1, 4);
    }
}

void PageDecoder::decode(const std::vector<const TextureData*>& stores) const {
    std::atomic<std::size_t> next{0};
    auto work = [&stores, &next] {
        for (std::size_t i = next.fetch_add(1); i < stores.size(); i = next.fetch_add(1)) {
            stores[i]->ensurePixels();
        }
    };
    if (stores.empty()) {
        return;
    }
    const std::size_t helpers =
        std::min<std::size_t>(stores.size(), static_cast<std::size_t>(maxThreads_)) - 1;
    std::vector<std::jthread> threads;
    threads.reserve(helpers);
    try {
        for (std::size_t k = 0; k < helpers; ++k) {
            threads.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one share the rest.
    }
    work();
    // The jthreads join here, before anything is drawn.
}

}  // namespace fw
