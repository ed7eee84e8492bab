#pragma once

#include <memory>

#include "platform/ui/Screen.h"
#include "utils/ILoading.h"

namespace fw {
class Image;
}

namespace zindo {
class ProgressBar;
}

namespace zindo::orvid {

// The loader screen: the loader background at the top, centred, and a small bar near the bottom that
// follows the loading progress. Nothing on it takes touches and the back key does nothing.
class LoadingScreen : public fw::Screen, public ILoading {
public:
    LoadingScreen();
    void update(double ratio) override;
    ProgressBar* progressBar() const { return progressBar_.get(); }
    void dispose() override;

protected:
    void initialize() override;

private:
    std::shared_ptr<fw::Image> bg_;
    std::shared_ptr<ProgressBar> progressBar_;
};

}  // namespace zindo::orvid
