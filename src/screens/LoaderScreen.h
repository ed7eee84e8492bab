#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Screen.h"
#include "utils/ILoading.h"

namespace fw {
class Image;
class Random;
class TextField;
}  // namespace fw

namespace zindo {
class ProgressBar;
}

namespace zindo::story {

// The story mode's loader screen, shown while a screen's assets load: the loader picture centred, a
// progress bar near the lower right corner with "LOADING" above it, and one loading tip, chosen anew
// each time the screen is built, in a box at the lower left. Nothing on it takes touches and the back
// key does nothing.
class LoaderScreen : public fw::Screen, public ILoading {
public:
    static constexpr int TIP_COUNT = 14;
    static constexpr double BAR_WIDTH = 112;
    static constexpr double BAR_HEIGHT = 14;

    // Reads the tips from the story translator; the tip is drawn from `random` (the story root's when
    // none is given).
    explicit LoaderScreen(fw::Random* random = nullptr);
    ~LoaderScreen() override;

    void update(double ratio) override;

    const std::vector<std::string>& tips() const { return tips_; }
    // The index of the tip on show (0 to 13).
    int tipIndex() const { return tipIndex_; }
    ProgressBar* progressBar() const { return progressBar_.get(); }
    fw::TextField* tipField() const { return tipTF_.get(); }
    fw::TextField* loadingField() const { return loadingTF_.get(); }

    void dispose() override;

protected:
    void initialize() override;

private:
    fw::Random* random_;
    std::vector<std::string> tips_;
    int tipIndex_ = 0;
    std::shared_ptr<fw::Image> bg_;
    std::shared_ptr<ProgressBar> progressBar_;
    std::shared_ptr<fw::TextField> loadingTF_;
    std::shared_ptr<fw::TextField> tipTF_;
};

}  // namespace zindo::story
