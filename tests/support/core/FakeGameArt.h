#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/IGameArt.h"
#include "support/core/FakeGameClip.h"

namespace zindo::test {

// Pictures of known sizes: every image is a quad named after its texture (40 x 40 unless sized), every clip a
// FakeGameClip with the frames set for its prefix (4 frames of 40 x 40 unless set). Everything asked for
// is recorded.
class FakeGameArt : public IGameArt {
public:
    std::shared_ptr<fw::DisplayObject> image(const std::string& textureName) override;
    std::shared_ptr<IGameClip> clip(const std::string& texturePrefix, double fps) override;
    std::shared_ptr<fw::DisplayObject> text(const std::string& text, double width, double height,
                                            const std::string& fontName, double fontSize,
                                            std::uint32_t color) override;

    void setImageSize(const std::string& textureName, double width, double height);
    void setClipFrames(const std::string& texturePrefix, std::vector<fw::Point> frames);
    void setClipFrameCount(const std::string& texturePrefix, int count, double width = 40,
                           double height = 40);

    std::vector<std::string> images;
    std::vector<std::string> clips;
    std::vector<std::shared_ptr<FakeGameClip>> madeClips;
    std::vector<std::string> texts;
    std::shared_ptr<FakeGameClip> lastClip(const std::string& texturePrefix) const;

private:
    std::map<std::string, fw::Point> _sizes;
    std::map<std::string, std::vector<fw::Point>> _frames;
};

}  // namespace zindo::test
