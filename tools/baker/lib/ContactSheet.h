#pragma once

#include <filesystem>

namespace zindo::tools {

// Review sheets: every region of every atlas page (and every single picture) of a baked texture folder,
// drawn in its untrimmed frame on a checkerboard with its name, onto numbered PNG pages.
class ContactSheet {
public:
    // Reads textures/1x and textures/2x under appDir; writes <outDir>/<page>_<s>x_<n>.png and
    // <outDir>/pictures_<s>x_<n>.png. Returns the number of sheets written.
    static int write(const std::filesystem::path& appDir, const std::filesystem::path& outDir);
};

}  // namespace zindo::tools
