/*
 * Stands in for the game's pictures by building plain quads and fake clips whose sizes a test can
 * set beforehand. Each request is logged first, then the name is looked up among the sizes or
 * frames set so far, so a setter affects only later requests. Clips are also kept as objects,
 * which lets a test reach one that the game code created itself.
 */
#include "support/core/FakeGameArt.h"

#include "platform/display/Quad.h"

namespace zindo::test {

std::shared_ptr<fw::DisplayObject> FakeGameArt::image(const std::string& textureName) {
    images.push_back(textureName);
    fw::Point size(40, 40);
    if (auto it = _sizes.find(textureName); it != _sizes.end()) {
        size = it->second;
    }
    auto quad = std::make_shared<fw::Quad>(size.x, size.y);
    quad->setName(textureName);
    return quad;
}

std::shared_ptr<IGameClip> FakeGameArt::clip(const std::string& texturePrefix, double fps) {
    clips.push_back(texturePrefix);
    std::vector<fw::Point> frames(4, fw::Point(40, 40));
    // An empty frame list set for the prefix is passed on as it is, and the clip's constructor
    // then puts in one 40 x 40 frame.
    if (auto it = _frames.find(texturePrefix); it != _frames.end()) {
        frames = it->second;
    }
    auto result = std::make_shared<FakeGameClip>(texturePrefix, fps, frames);
    madeClips.push_back(result);
    return result;
}

std::shared_ptr<fw::DisplayObject> FakeGameArt::text(const std::string& text, double width, double height,
                                                     const std::string& /*fontName*/, double /*fontSize*/,
                                                     std::uint32_t /*color*/) {
    texts.push_back(text);
    auto quad = std::make_shared<fw::Quad>(width, height);
    quad->setName(text);
    return quad;
}

void FakeGameArt::setImageSize(const std::string& textureName, double width, double height) {
    _sizes[textureName] = fw::Point(width, height);
}

void FakeGameArt::setClipFrames(const std::string& texturePrefix, std::vector<fw::Point> frames) {
    _frames[texturePrefix] = std::move(frames);
}

void FakeGameArt::setClipFrameCount(const std::string& texturePrefix, int count, double width,
                                    double height) {
    _frames[texturePrefix] =
        std::vector<fw::Point>(static_cast<std::size_t>(count), fw::Point(width, height));
}

std::shared_ptr<FakeGameClip> FakeGameArt::lastClip(const std::string& texturePrefix) const {
    // Searches from the newest backwards, because the same prefix may have been requested several
    // times.
    for (auto it = madeClips.rbegin(); it != madeClips.rend(); ++it) {
        if ((*it)->prefix() == texturePrefix) {
            return *it;
        }
    }
    return nullptr;
}

}  // namespace zindo::test
