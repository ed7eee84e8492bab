/*
 * Runs HTTP GET requests without blocking, driven by a poller on the main loop. A request whose
 * URL starts with a mounted prefix is answered by a local handler in a posted task; any other
 * becomes a libcurl transfer that poll() advances and completes. Both kinds draw ids from one
 * counter but wait in separate maps, so cancel() looks in both. Callbacks run from the loop, not
 * from inside the call that starts the request. libcurl is loaded only when a request first needs
 * the network.
 */
#include "platform/runtime/HttpClient.h"

#include <stdexcept>

#include "platform/core/UncaughtErrors.h"
#include "platform/runtime/CurlLibrary.h"

namespace fw {

// State of one network request. libcurl holds raw pointers to this object and to errorText, so it
// must stay at one address until its easy handle is cleaned up.
struct HttpClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    Done done;
    bool keepBody = true;
    bool tooLarge = false;
    std::size_t maxBytes = 0;
    std::size_t received = 0;
    std::vector<std::uint8_t> body;
    char errorText[CURL_ERROR_SIZE] = {};

    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        std::size_t n = size * count;
        // Counts bytes even when the body is not kept. With a limit of 1048576 and 1048000
        // received, a chunk of 1000 would make 1049000, so it is refused whole.
        if (self->received + n > self->maxBytes) {
            self->tooLarge = true;
            return 0;  // aborts the transfer
        }
        self->received += n;
        if (self->keepBody) {
            self->body.insert(self->body.end(), data, data + n);
        }
        return n;
    }
};

HttpClient::HttpClient(MainLoop& loop) : loop_(loop) {
    poller_ = loop_.addPoller([this] { poll(); });
}

// The poller and the queued local answers capture this, so they are withdrawn first. Each easy
// handle then leaves the multi handle before it is cleaned up, and the multi handle goes last.
// Pending callbacks are not called.
HttpClient::~HttpClient() {
    loop_.removePoller(poller_);
    for (auto& [id, task] : localAnswers_) {
        loop_.cancel(task);
    }
    if (multi_ == nullptr) {
        return;  // never went on the network
    }
    const auto& curl = CurlLibrary::get();
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& [id, transfer] : transfers_) {
        curl.multiRemoveHandle(multi, transfer->easy);
        curl.easyCleanup(transfer->easy);
    }
    curl.multiCleanup(multi);
}

// Returns an empty string on success, otherwise the reason. After a failure multi_ is still null,
// so the next request tries again.
std::string HttpClient::startNetwork() {
    if (multi_ != nullptr) {
        return {};
    }
    try {
        multi_ = CurlLibrary::get().multiInit();
    } catch (const std::exception& e) {
        return e.what();
    }
    return multi_ != nullptr ? std::string() : std::string("the transfers could not be set up");
}

// Works on bytes, not characters: a space becomes "%20" and a UTF-8 "é" becomes "%C3%A9". The
// unsigned type keeps c >> 4 within 0 to 15 for bytes above 127.
std::string HttpClient::percentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string HttpClient::buildQuery(const Query& query) {
    std::string out;
    for (const auto& [name, value] : query) {
        if (!out.empty()) {
            out += '&';
        }
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

std::string HttpClient::withQuery(const std::string& url, const Query& query) {
    if (query.empty()) {
        return url;
    }
    // A URL that already has a query is extended: "/a?x=1" with y=2 gives "/a?x=1&y=2".
    char joint = url.find('?') == std::string::npos ? '?' : '&';
    return url + joint + buildQuery(query);
}

// Passes keepBody as false, so a network answer reports its status with an empty body. The limits
// are 10 seconds, 1 MiB and 3 redirects.
HttpClient::RequestId HttpClient::sendGet(const std::string& url, const Query& query, Done done) {
    HttpFetchOptions options;
    options.timeoutMs = 10000;
    options.maxBytes = 1024 * 1024;
    options.maxRedirects = 3;
    return start(withQuery(url, query), std::move(done), options, false);
}

HttpClient::RequestId HttpClient::fetchBytes(const std::string& url, Done done, HttpFetchOptions options) {
    return start(url, std::move(done), options, true);
}

// Moves from done only when a prefix matches, so after false the caller still owns a usable
// callback. The first match in the order of mounts_ wins.
bool HttpClient::serveLocally(RequestId id, const std::string& url, Done& done) {
    for (auto& [prefix, handler] : mounts_) {
        if (url.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        // The task keeps its own copy of the handler, so unmounting the prefix before it runs does
        // not affect this answer.
        LocalHandler serve = handler;
        auto task = loop_.post([this, id, url, serve, done = std::move(done)] {
            // Forgotten before the callback runs, so inside done this request no longer counts as
            // active and cancelling it returns false.
            localAnswers_.erase(id);
            HttpResponse response;
            response.finalUrl = url;
            auto bytes = serve(url);
            if (bytes) {
                response.ok = true;
                response.status = 200;
                response.body = std::move(*bytes);
            } else {
                response.status = 404;
                response.error = "not found";
            }
            if (done) {
                done(response);
            }
        });
        localAnswers_.emplace(id, task);
        return true;
    }
    return false;
}

HttpClient::RequestId HttpClient::start(const std::string& url, Done done, const HttpFetchOptions& options,
                                        bool keepBody) {
    // Taken before the route is chosen, so local, network and failed requests all have an id.
    RequestId id = ++lastId_;
    if (serveLocally(id, url, done)) {
        return id;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->done = std::move(done);
    transfer->keepBody = keepBody;
    transfer->maxBytes = options.maxBytes;
    // The network library is opened by the first request that needs it.
    std::string why = startNetwork();
    CURL* easy = why.empty() ? CurlLibrary::get().easyInit() : nullptr;
    if (easy == nullptr) {
        auto failed = transfer->done;
        if (why.empty()) {
            why = "the request could not be created";
        }
        // Posted rather than called here, so the caller has its id before the failure arrives.
        loop_.post([failed, url, why] {
            HttpResponse response;
            response.error = why;
            response.finalUrl = url;
            if (failed) {
                failed(response);
            }
        });
        return id;
    }
    transfer->easy = easy;
    const auto& curl = CurlLibrary::get();
    curl.easySetopt(easy, CURLOPT_URL, url.c_str());
    curl.easySetopt(easy, CURLOPT_HTTPGET, 1L);
    // Stops libcurl from using signals for timeouts, which could disturb the rest of the process.
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are limited too, so a server cannot send the request on to another scheme such as
    // file.
    curl.easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    curl.easySetopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutMs));
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    // Refuses a body whose announced length is over the limit; Transfer::write catches one whose
    // length was not known beforehand.
    curl.easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl.easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // Lets poll() get from a finished easy handle back to its Transfer.
    curl.easySetopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl.multiAddHandle(static_cast<CURLM*>(multi_), easy);
    // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to libcurl
    // above remain valid.
    transfers_.emplace(id, std::move(transfer));
    return id;
}

// Drops the request without calling its callback. Returns false for an id in neither map, such as
// one already completed.
bool HttpClient::cancel(RequestId id) {
    auto local = localAnswers_.find(id);
    if (local != localAnswers_.end()) {
        loop_.cancel(local->second);
        localAnswers_.erase(local);
        return true;
    }
    auto it = transfers_.find(id);
    if (it == transfers_.end()) {
        return false;
    }
    const auto& curl = CurlLibrary::get();
    // The handle leaves the multi handle before its cleanup, and the Transfer is erased last
    // because libcurl may use its buffers until then.
    curl.multiRemoveHandle(static_cast<CURLM*>(multi_), it->second->easy);
    curl.easyCleanup(it->second->easy);
    transfers_.erase(it);
    return true;
}

std::size_t HttpClient::activeRequests() const {
    return transfers_.size() + localAnswers_.size();
}

void HttpClient::mount(const std::string& urlPrefix, LocalHandler handler) {
    // An empty prefix would match every URL and keep all requests off the network.
    if (urlPrefix.empty() || !handler) {
        throw std::invalid_argument("HttpClient::mount: a prefix and a handler are needed");
    }
    // Mounting a prefix again replaces its handler.
    mounts_[urlPrefix] = std::move(handler);
}

void HttpClient::unmount(const std::string& urlPrefix) {
    mounts_.erase(urlPrefix);
}

void HttpClient::poll() {
    // Also keeps an idle client from loading libcurl through the get() below.
    if (transfers_.empty()) {
        return;
    }
    const auto& curl = CurlLibrary::get();
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl.multiPerform(multi, &running);

    std::vector<std::pair<Done, HttpResponse>> finished;
    int left = 0;
    while (CURLMsg* msg = curl.multiInfoRead(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl.easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
        if (transfer == nullptr) {
            continue;
        }
        HttpResponse response;
        curl.easyGetinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
        char* effective = nullptr;
        curl.easyGetinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &effective);
        if (effective != nullptr) {
            // Copied, because the text belongs to the easy handle cleaned up below.
            response.finalUrl = effective;
        }
        // Read before multiRemoveHandle, after which msg is no longer valid.
        CURLcode code = msg->data.result;
        // Tested first, because a transfer that write() aborted also ends with a curl error code
        // and would otherwise be reported as a write failure.
        if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            response.error = "response too large";
        } else if (code != CURLE_OK) {
            response.error = transfer->errorText[0] != '\0' ? transfer->errorText : curl.easyStrerror(code);
        } else if (response.status < 200 || response.status >= 300) {
            // An answer outside 200 to 299 is an error even though the transfer worked: 204
            // succeeds, 304 does not.
            response.error = "HTTP status " + std::to_string(response.status);
        } else {
            response.ok = true;
        }
        // A failed request hands over no body, even if part of one arrived.
        if (response.ok) {
            response.body = std::move(transfer->body);
        }
        // The id and callback are taken out first because the erase below frees the Transfer
        // holding them.
        RequestId id = transfer->id;
        Done done = std::move(transfer->done);
        curl.multiRemoveHandle(multi, transfer->easy);
        curl.easyCleanup(transfer->easy);
        transfers_.erase(id);  // destroys transfer
        if (done) {
            finished.emplace_back(std::move(done), std::move(response));
        }
    }
    // Completions run after the bookkeeping, so they may start or cancel requests freely.
    for (auto& completion : finished) {
        UncaughtErrors::guard("network completion", [&completion] { completion.first(completion.second); });
    }
}

}  // namespace fw
