#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/HttpFetchOptions.h"
#include "platform/runtime/HttpResponse.h"
#include "platform/runtime/MainLoop.h"

namespace fw {

// HTTP over libcurl's multi interface, the library opened by the first request that goes on the network
// (CurlLibrary): a request that cannot open it fails with the reason, on a later pump. The client registers
// a poller on the main loop, so transfers advance a little at each pump and never block a frame. Completions
// are handed over from the pump, inside the uncaught-error guard, never from inside the call that started the
// request. Only http and https addresses are fetched (redirects included).
class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Query = std::vector<std::pair<std::string, std::string>>;
    using Done = std::function<void(const HttpResponse&)>;
    // Serves addresses under a prefix without the network (local stand-ins); nullopt answers 404.
    using LocalHandler = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& url)>;

    explicit HttpClient(MainLoop& loop);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Fire-and-forget GET: url + "?" (or "&") + the query, every name and value percent-encoded.
    // The reply is not read; done, when given, hears the outcome (for a trace).
    RequestId sendGet(const std::string& url, const Query& query = {}, Done done = nullptr);

    // GET of bytes, following redirects, with a time-out and a size cap.
    RequestId fetchBytes(const std::string& url, Done done, HttpFetchOptions options = {});

    // Drops a running request: its completion is never called.
    bool cancel(RequestId id);
    std::size_t activeRequests() const;

    void mount(const std::string& urlPrefix, LocalHandler handler);
    void unmount(const std::string& urlPrefix);

    // Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - . _ ~ (UTF-8 bytes one by one).
    static std::string percentEncode(std::string_view text);
    static std::string buildQuery(const Query& query);
    static std::string withQuery(const std::string& url, const Query& query);

    // One step of every transfer; the loop calls it at each pump.
    void poll();

private:
    struct Transfer;
    RequestId start(const std::string& url, Done done, const HttpFetchOptions& options, bool keepBody);
    bool serveLocally(RequestId id, const std::string& url, Done& done);
    // Opens the network library and sets up the transfers on the first request; "" once ready, else why not.
    std::string startNetwork();

    MainLoop& loop_;
    MainLoop::PollerId poller_ = 0;
    void* multi_ = nullptr;  // CURLM*, kept opaque so that no caller sees curl; made by the first request
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
    std::map<RequestId, MainLoop::TaskId> localAnswers_;
    std::map<std::string, LocalHandler> mounts_;
    RequestId lastId_ = 0;
};

}  // namespace fw
