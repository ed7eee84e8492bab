// zindo_contact: review sheets of every baked atlas region and picture.
//   zindo_contact APP_DIR OUT_DIR
#include <cstdio>
#include <exception>

#include "baker/lib/ContactSheet.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zindo_contact APP_DIR OUT_DIR\n");
        return 2;
    }
    try {
        const int n = zindo::tools::ContactSheet::write(argv[1], argv[2]);
        std::printf("zindo_contact: %d sheets in %s\n", n, argv[2]);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "zindo_contact: %s\n", ex.what());
        return 1;
    }
    return 0;
}
