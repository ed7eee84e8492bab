#include "platform/runtime/CurlLibrary.h"

#include <stdexcept>

namespace fw {

CurlLibrary::CurlLibrary(std::shared_ptr<SharedLibrary> library)
    : multiInit(library->function<decltype(multiInit)>("curl_multi_init")),
      multiCleanup(library->function<decltype(multiCleanup)>("curl_multi_cleanup")),
      multiAddHandle(library->function<decltype(multiAddHandle)>("curl_multi_add_handle")),
      multiRemoveHandle(library->function<decltype(multiRemoveHandle)>("curl_multi_remove_handle")),
      multiPerform(library->function<decltype(multiPerform)>("curl_multi_perform")),
      multiInfoRead(library->function<decltype(multiInfoRead)>("curl_multi_info_read")),
      easyInit(library->function<decltype(easyInit)>("curl_easy_init")),
      easyCleanup(library->function<decltype(easyCleanup)>("curl_easy_cleanup")),
      easySetopt(library->function<decltype(easySetopt)>("curl_easy_setopt")),
      easyGetinfo(library->function<decltype(easyGetinfo)>("curl_easy_getinfo")),
      easyStrerror(library->function<decltype(easyStrerror)>("curl_easy_strerror")),
      library_(std::move(library)) {
    auto globalInit = library_->function<decltype(&::curl_global_init)>("curl_global_init");
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        throw std::runtime_error(library_->fileName() + " could not start");
    }
}

const CurlLibrary& CurlLibrary::get() {
    // The OpenSSL build of the version-4 interface, else the GnuTLS one (the same functions). A failed first
    // call leaves the static unmade, so the next one tries again.
    static const CurlLibrary library(SharedLibrary::open({"libcurl.so.4", "libcurl-gnutls.so.4"}));
    return library;
}

}  // namespace fw
