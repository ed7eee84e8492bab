#pragma once

#include <vector>

#include "platform/display/TextureData.h"

namespace fw {

// Decodes the file stores a frame is about to draw side by side, on a few threads that are joined
// before decode() returns: a screen whose first frame needs several pages waits for the slowest one,
// not for their sum.
class PageDecoder {
public:
    // At most `maxThreads` decode at once (the calling thread is one of them); 0 picks a share of the
    // machine's cores.
    explicit PageDecoder(int maxThreads = 0);

    int maxThreads() const { return maxThreads_; }
    // Decodes every store that needs it (see TextureData::ensurePixels; failures are logged there).
    void decode(const std::vector<const TextureData*>& stores) const;

private:
    int maxThreads_;
};

}  // namespace fw
