/*
 * Builds textures either over a whole pixel store or as a region of another texture. Sizes are
 * kept in points, that is pixels divided by the scale. A sub-texture shares its parent's store and
 * folds the parent's mapping into its own matrix, so nested regions reach store coordinates in one
 * step, without walking up the parents.
 */
#include "platform/display/Texture.h"

#include <stdexcept>

#include "platform/display/ImageDecoder.h"

namespace fw {

namespace {

std::shared_ptr<TextureData> makeData(int width, int height, std::vector<std::uint8_t> rgba, double scale,
                                      std::string source) {
    // Written as a negation so that NaN is refused as well as zero and negative values. The size
    // and buffer length are checked by TextureData's constructor.
    if (!(scale > 0.0)) {
        throw std::invalid_argument("Texture scale must be positive");
    }
    return std::make_shared<TextureData>(width, height, std::move(rgba), std::move(source));
}

}  // namespace

std::shared_ptr<Texture> Texture::fromFile(const std::string& path, double scale, bool repeat) {
    // Checked before the file is read, so a bad scale fails without touching the disk; fromData()
    // tests it again for its direct callers.
    if (!(scale > 0.0)) {
        throw std::invalid_argument("Texture scale must be positive");
    }
    return fromData(TextureData::fromFile(path), scale, repeat);
}

std::shared_ptr<Texture> Texture::fromData(std::shared_ptr<TextureData> data, double scale, bool repeat) {
    if (!data) {
        throw std::invalid_argument("Texture needs a pixel store");
    }
    if (!(scale > 0.0)) {
        throw std::invalid_argument("Texture scale must be positive");
    }
    auto t = std::shared_ptr<Texture>(new Texture());
    t->scale_ = scale;
    t->region_ = Rectangle(0.0, 0.0, data->width() / scale, data->height() / scale);
    t->repeat_ = repeat;
    t->data_ = std::move(data);
    return t;
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             double scale, bool repeat) {
    auto t = std::shared_ptr<Texture>(new Texture());
    t->data_ = makeData(width, height, std::move(rgba), scale, {});
    t->scale_ = scale;
    t->region_ = Rectangle(0.0, 0.0, width / scale, height / scale);
    t->repeat_ = repeat;
    return t;
}

std::shared_ptr<Texture> Texture::fromColor(int width, int height, std::uint32_t argb, double scale) {
    // Negative sizes count as 0, because converted to size_t they would ask for a huge buffer. The
    // store's constructor then rejects the size with its own message.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width > 0 ? width : 0) *
                                 static_cast<std::size_t>(height > 0 ? height : 0) * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        // Reorders ARGB into RGBA bytes: 0x80FF0000 becomes FF 00 00 80.
        px[i] = static_cast<std::uint8_t>(argb >> 16);
        px[i + 1] = static_cast<std::uint8_t>(argb >> 8);
        px[i + 2] = static_cast<std::uint8_t>(argb);
        px[i + 3] = static_cast<std::uint8_t>(argb >> 24);
    }
    return fromPixels(width, height, std::move(px), scale);
}

std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region,
                                              std::optional<Rectangle> frame, bool rotated) {
    if (!parent) {
        throw std::invalid_argument("Sub-texture needs a parent texture");
    }
    if (!(region.width > 0.0) || !(region.height > 0.0)) {
        throw std::invalid_argument("Sub-texture region must have a positive size");
    }
    auto t = std::shared_ptr<Texture>(new Texture());
    t->data_ = parent->data_;
    t->scale_ = parent->scale_;
    t->region_ = region;
    t->frame_ = frame;
    t->rotated_ = rotated;
    t->repeat_ = false;
    // Own square -> (turned back) region square -> parent's square -> the pixel store.
    Matrix m;
    if (rotated) {
        // Turns the unit square by 90 degrees: the texture's own top left (0, 0) lands on the
        // region's top right (1, 0), and its top right on the bottom right (1, 1).
        m = Matrix(0.0, 1.0, -1.0, 0.0, 1.0, 0.0);
    }
    // The content size is used, not the frame's, since the parent's matrix maps its drawn content.
    double pw = parent->contentWidth();
    double ph = parent->contentHeight();
    // A region at x 32 and 64 wide in a parent 256 wide maps u to 0.25 * u + 0.125. The parent's
    // matrix must be applied after this one, as it expects coordinates in the parent's square.
    m.concat(Matrix(region.width / pw, 0.0, 0.0, region.height / ph, region.x / pw, region.y / ph));
    m.concat(parent->uvMatrix_);
    t->uvMatrix_ = m;
    t->parent_ = std::move(parent);
    return t;
}

double Texture::width() const {
    return frame_ ? frame_->width : contentWidth();
}

double Texture::height() const {
    return frame_ ? frame_->height : contentHeight();
}

}  // namespace fw
