#pragma once

#include <exception>
#include <memory>
#include <string>

#include "orvid/AppEnvironment.h"

namespace fw {
class AssetManager;
}

namespace zindo {
class AnalyticsTracker;
}

namespace zindo::story {

class Main;

// The story build's bootstrap: sizes the logical stage from the screen, makes the asset manager and
// fills the story's first queue (fonts, the theme, the two clicks, the loader picture and the story
// atlas the title shows), takes the splash, makes the story root and starts it, then listens to the
// application's lifecycle and its uncaught errors. It lives as long as the application.
class ZindohopStory {
public:
    explicit ZindohopStory(orvid::AppEnvironment environment);
    ~ZindohopStory();
    ZindohopStory(const ZindohopStory&) = delete;
    ZindohopStory& operator=(const ZindohopStory&) = delete;

    const std::shared_ptr<Main>& root() const { return root_; }
    int textureScale() const { return textureScale_; }

    // The first queue's files, relative to the application folder, for a texture scale.
    static std::vector<std::string> firstQueue(int textureScale);

private:
    void onActivate();
    void onDeactivate();
    void onUncaughtError(const std::string& where, std::exception_ptr error);

    orvid::AppEnvironment env_;
    std::shared_ptr<Main> root_;
    std::shared_ptr<AnalyticsTracker> tracker_;
    int textureScale_ = 1;
    bool soundWasMuted_ = false;
    bool deactivated_ = false;
};

}  // namespace zindo::story
