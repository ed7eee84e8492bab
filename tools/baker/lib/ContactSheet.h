#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zindo::tools {

// Review sheets: every region of every atlas page (and every single picture) of a baked texture folder,
// drawn in its untrimmed frame on a checkerboard with its name, onto numbered PNG pages.
class ContactSheet {
public:
    // Reads textures/1x and textures/2x under appDir; writes <outDir>/<page>_<s>x_<n>.png and
    // <outDir>/pictures_<s>x_<n>.png. Returns the number of sheets written.
    static int write(const std::filesystem::path& appDir, const std::filesystem::path& outDir);

    // One plane of a composed backdrop preview: region `name`, laid with its bottom edge at `bottom`
    // points (its top at 0 when bottom is 0), repeated side by side across the preview.
    struct Layer {
        const char* name;
        double bottom;
    };
    // Composes the layers (back to front) of a 1x atlas page onto a picture `width` x `height` points
    // and writes it to `file`, so that seams of tiling planes show at a glance.
    static void writeBackdrop(const std::filesystem::path& appDir, const std::string& page,
                              const std::vector<Layer>& layers, int width, int height,
                              const std::filesystem::path& file);

    // Writes one region of a baked page, untrimmed and at full size, to `file` (for a close look).
    static void writeRegion(const std::filesystem::path& appDir, int scale, const std::string& page,
                            const std::string& region, const std::filesystem::path& file);

    // Sets a French sample line with every baked font (fonts/1x and fonts/2x, the 2x one shown at half
    // size so both should look alike) from the .fnt files alone, on a coloured ground.
    static void writeFontPreview(const std::filesystem::path& appDir, const std::filesystem::path& file);
};

}  // namespace zindo::tools
