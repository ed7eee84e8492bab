#pragma once

// Include after <jpeglib.h> (with <cstdio> before it, as libjpeg wants).
#include <csetjmp>

namespace fw {

// What libjpeg needs to report a fatal error without ending the program: the error manager, the
// message it formats and the place to jump back to. The caller sets `jump` with setjmp before calling
// libjpeg and keeps no C++ object alive across it.
//
//     JpegErrorTrap err{};
//     cinfo.err = err.install();
//     if (setjmp(err.jump)) { jpeg_destroy_decompress(&cinfo); /* err.message */ }
struct JpegErrorTrap {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];

    // The standard error manager whose fatal errors come back here.
    jpeg_error_mgr* install() {
        jpeg_error_mgr* standard = jpeg_std_error(&mgr);
        mgr.error_exit = &JpegErrorTrap::exitTo;
        return standard;
    }

    // Formats the message and jumps back (libjpeg's error_exit).
    static void exitTo(j_common_ptr cinfo) {
        auto* trap = reinterpret_cast<JpegErrorTrap*>(cinfo->err);
        (*cinfo->err->format_message)(cinfo, trap->message);
        std::longjmp(trap->jump, 1);
    }
};

}  // namespace fw
