#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextureData.h"

namespace fw {

// A shared handle to a picture: a whole pixel store at a scale (pixels per point), or a region of
// another texture (an atlas entry) with an optional frame for trimmed art and a rotated flag for
// regions stored turned by 90 degrees clockwise. Sizes are in points.
class Texture {
public:
    // Loads a PNG or JPEG file, kept encoded until first drawn (see TextureData::fromEncoded). Throws
    // std::runtime_error naming the file when it is missing, empty, truncated or of another format.
    static std::shared_ptr<Texture> fromFile(const std::string& path, double scale = 1.0,
                                             bool repeat = false);
    // The texture of a whole store.
    static std::shared_ptr<Texture> fromData(std::shared_ptr<TextureData> data, double scale = 1.0,
                                             bool repeat = false);
    // `rgba` holds width*height straight RGBA pixels, rows top to bottom.
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                               double scale = 1.0, bool repeat = false);
    // A single-colour texture; `argb` is 0xAARRGGBB.
    static std::shared_ptr<Texture> fromColor(int width, int height, std::uint32_t argb, double scale = 1.0);
    // A region of `parent` (in the parent's points). `frame` places the region inside the untrimmed
    // picture: x and y are minus the trimmed offset, width and height the original size.
    static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent, const Rectangle& region,
                                                std::optional<Rectangle> frame = std::nullopt,
                                                bool rotated = false);

    // Size in points (the frame's size for trimmed art).
    double width() const;
    double height() const;
    // Size in points of the drawn content (the region, turned back when rotated).
    double contentWidth() const { return rotated_ ? region_.height : region_.width; }
    double contentHeight() const { return rotated_ ? region_.width : region_.height; }
    double nativeWidth() const { return width() * scale_; }
    double nativeHeight() const { return height() * scale_; }
    double scale() const { return scale_; }
    const std::optional<Rectangle>& frame() const { return frame_; }
    const Rectangle& region() const { return region_; }
    bool rotated() const { return rotated_; }
    bool repeat() const { return repeat_; }
    bool isSubTexture() const { return parent_ != nullptr; }
    const std::shared_ptr<Texture>& parent() const { return parent_; }
    const std::shared_ptr<TextureData>& data() const { return data_; }

    // Maps a point of this texture's own [0,1] x [0,1] square to coordinates of the pixel store.
    Point toRootUV(const Point& uv) const { return uvMatrix_.transformPoint(uv); }
    const Matrix& uvMatrix() const { return uvMatrix_; }

    // The name it is known by (set by the asset manager), for lookups in tests and messages.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    Texture() = default;

    std::shared_ptr<TextureData> data_;
    std::shared_ptr<Texture> parent_;
    double scale_ = 1.0;
    Rectangle region_;
    std::optional<Rectangle> frame_;
    bool rotated_ = false;
    bool repeat_ = false;
    Matrix uvMatrix_;
    std::string name_;
};

}  // namespace fw
