// zindo_contact: review sheets of every baked atlas region and picture.
//   zindo_contact APP_DIR OUT_DIR                 every sheet and preview
//   zindo_contact APP_DIR OUT_DIR SCALE PAGE NAME  one region at full size, OUT_DIR/NAME.png
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "baker/lib/ContactSheet.h"

int main(int argc, char** argv) {
    if (argc == 6) {
        try {
            zindo::tools::ContactSheet::writeRegion(
                argv[1], std::atoi(argv[3]), argv[4], argv[5],
                std::filesystem::path(argv[2]) / (std::string(argv[5]) + ".png"));
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "zindo_contact: %s\n", ex.what());
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: zindo_contact APP_DIR OUT_DIR\n");
        return 2;
    }
    try {
        const int n = zindo::tools::ContactSheet::write(argv[1], argv[2]);
        // The menu backdrop as the title and the map lay it: sky at the top, the planes' bottoms 10 below the
        // stage, the mountains and clouds raised by their offsets; two copies side by side.
        const std::filesystem::path out = argv[2];
        zindo::tools::ContactSheet::writeBackdrop(
            argv[1], "orvidsheet",
            {{"bg_sky", 0}, {"bg_mountain", 330 - 6}, {"bg_cloud", 330 - 131}, {"bg_land", 330}}, 1140, 320,
            out / "backdrop_menu.png");
        // The run backdrop: the sky at the top, the five planes on the floor line (the bottom edge).
        zindo::tools::ContactSheet::writeBackdrop(argv[1], "levelsheet",
                                                  {{"orvidBg06", 0},
                                                   {"orvidBg05", 320},
                                                   {"orvidBg04", 320},
                                                   {"orvidBg03", 320},
                                                   {"orvidBg02", 320},
                                                   {"orvidBg01", 320}},
                                                  1140, 320, out / "backdrop_run.png");
        // An upgrade popup's panel: the sun rays over the popup picture.
        zindo::tools::ContactSheet::writeBackdrop(argv[1], "orvidsheet",
                                                  {{"bg_popup", 0}, {"bg_sunshine", 0}}, 430, 320,
                                                  out / "popup_sunshine.png");
        zindo::tools::ContactSheet::writeFontPreview(argv[1], out / "fonts.png");
        std::printf("zindo_contact: %d sheets and backdrop previews in %s\n", n, argv[2]);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "zindo_contact: %s\n", ex.what());
        return 1;
    }
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}
