#pragma once

#include <curl/curl.h>

#include <memory>

#include "platform/runtime/SharedLibrary.h"

namespace fw {

// The network library's functions that HttpClient uses, from the library opened on the first request: runs
// that never go on the network (headless runs and tests with local stand-ins) neither map it nor the
// libraries it pulls in (TLS, Kerberos, LDAP), nor run their initialisers.
class CurlLibrary {
public:
    // Opened and initialised (curl_global_init) on the first call, once for the process. Throws
    // std::runtime_error, saying why, when the library cannot be opened or lacks a function; a later call
    // tries again.
    static const CurlLibrary& get();

    decltype(&::curl_multi_init) multiInit;
    decltype(&::curl_multi_cleanup) multiCleanup;
    decltype(&::curl_multi_add_handle) multiAddHandle;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle;
    decltype(&::curl_multi_perform) multiPerform;
    decltype(&::curl_multi_info_read) multiInfoRead;
    decltype(&::curl_easy_init) easyInit;
    decltype(&::curl_easy_cleanup) easyCleanup;
    decltype(&::curl_easy_setopt) easySetopt;
    decltype(&::curl_easy_getinfo) easyGetinfo;
    decltype(&::curl_easy_strerror) easyStrerror;

private:
    explicit CurlLibrary(std::shared_ptr<SharedLibrary> library);

    std::shared_ptr<SharedLibrary> library_;
};

}  // namespace fw
