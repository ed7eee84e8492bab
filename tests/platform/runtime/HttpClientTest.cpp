/*
 * Runs the HTTP client against a server on the loopback address and checks what is sent, what
 * comes back and when. A test starts a request, then pumps the main loop until the callback has
 * stored the response. Handlers run on the server's side, so data they share with a test is
 * guarded by a mutex. Covered are query encoding, a pump that does not wait for the network,
 * redirects, size and time limits, cancelling and mounted addresses.
 */
#include "platform/runtime/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// A loopback server on a free port, run on its own thread.
class LoopbackServer {
public:
    // Binding before the thread starts makes the port known at once. The wait keeps a test from
    // connecting too early and gives stop() a running server to end.
    LoopbackServer() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackServer() {
        // stop() makes listen_after_bind() return; without it join() would not come back.
        server.stop();
        thread.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Pumps until done() holds, with a generous bound so a broken client fails instead of hanging.
    template <typename Pred>
    bool pumpUntil(Pred done) {
        // At most 5000 rounds of 2 ms, so ten seconds or a little more. done() is asked again at
        // the end because the last pump may have fulfilled it.
        for (int i = 0; i < 5000 && !done(); ++i) {
            now += 2;
            loop.pump(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // Members are destroyed in reverse order: the client goes before the loop it was given, and
    // the server goes after both.
    LoopbackServer web;
    fw::MainLoop loop;
    fw::HttpClient http{loop};
    std::int64_t now = 0;
};

TEST_F(HttpClientTest, QueryIsSentExactlyWithEveryValueEncoded) {
    // target is written on a server thread and read here. outcome has no lock: the tests rely on
    // callbacks running inside pump(), on this thread.
    std::mutex m;
    std::string target;
    web.server.Get("/hit.xiti", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(m);
        target = req.target;
        res.set_content("ignored", "text/plain");
    });
    std::optional<fw::HttpResponse> outcome;
    http.sendGet(web.url("/hit.xiti"),
                 {{"s", "123456"},
                  {"p", "Parametres::Classement"},
                  {"atc", "INT-2-[Android_tablette]"},
                  {"msg", "a b&c=d/\xc3\xa9?#+%"}},
                 [&](const fw::HttpResponse& r) { outcome = r; });
    ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome->ok) << outcome->error;
    EXPECT_TRUE(outcome->body.empty());  // fire and forget: the reply is not kept
    std::lock_guard<std::mutex> lock(m);
    // Compared as sent, before decoding: a space must become %20 and not +, and the two bytes of
    // the accented letter are encoded one by one.
    EXPECT_EQ(target,
              "/hit.xiti?s=123456&p=Parametres%3A%3AClassement&atc=INT-2-%5BAndroid_tablette%5D"
              "&msg=a%20b%26c%3Dd%2F%C3%A9%3F%23%2B%25");
}

TEST_F(HttpClientTest, QueryIsAppendedToAnAddressThatHasOne) {
    // An address that has a query goes on with & instead of a second ?; an empty parameter list
    // leaves the address untouched.
    EXPECT_EQ(fw::HttpClient::withQuery("http://h/p?type=square", {{"a", "1 2"}}),
              "http://h/p?type=square&a=1%202");
    EXPECT_EQ(fw::HttpClient::withQuery("http://h/p", {}), "http://h/p");
}

TEST_F(HttpClientTest, SlowServerDoesNotStallThePump) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    web.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(m);
        // The flag sends a wake-up without release back to waiting; the 20 second bound lets the
        // handler end even if release never comes.
        cv.wait_for(lock, std::chrono::seconds(20), [&] { return release; });
        res.set_content("late", "text/plain");
    });
    std::optional<fw::HttpResponse> outcome;
    http.fetchBytes(web.url("/slow"), [&](const fw::HttpResponse& r) { outcome = r; });
    int tasksRun = 0;
    for (int frame = 0; frame < 30; ++frame) {
        // Each task must run in the pump right after it was posted, or fewer than 30 would be
        // counted.
        loop.post([&] { ++tasksRun; });
        now += 16;
        loop.pump(now);  // would block here until the server answers if the client waited
    }
    // Thirty frames ran while the server still held the request.
    EXPECT_EQ(tasksRun, 30);
    EXPECT_FALSE(outcome.has_value());
    {
        // Set under the lock, so the handler cannot miss the notification between testing the flag
        // and starting to wait.
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome->ok) << outcome->error;
    EXPECT_EQ(std::string(outcome->body.begin(), outcome->body.end()), "late");
}

TEST_F(HttpClientTest, FetchFollowsRedirectsAndEnforcesLimits) {
    web.server.Get("/moved",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/pic.png"); });
    web.server.Get("/pic.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(1000, 'x'), "image/png");
    });
    web.server.Get("/loop",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    web.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });

    struct Case {
        std::string url;
        std::size_t maxBytes;
        bool ok;
        std::string error;
    };
    // The picture has 1000 bytes, so a limit of 999 is exceeded by one. Errors are matched by a
    // fragment: the empty one is found in any text, and rotocol fits either case of the first
    // letter.
    const Case cases[] = {
        {web.url("/moved"), 4096, true, ""},
        {web.url("/moved"), 999, false, "response too large"},
        {web.url("/loop"), 4096, false, "redirect"},
        {web.url("/missing"), 4096, false, "HTTP status 404"},
        {"file:///etc/passwd", 4096, false, "rotocol"},
    };
    for (const auto& c : cases) {
        std::optional<fw::HttpResponse> outcome;
        fw::HttpFetchOptions options;
        options.maxBytes = c.maxBytes;
        http.fetchBytes(
            c.url, [&](const fw::HttpResponse& r) { outcome = r; }, options);
        // Even an address that is refused outright must be answered later, through the pump, and
        // not inside fetchBytes().
        EXPECT_FALSE(outcome.has_value()) << "answered synchronously: " << c.url;
        ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); })) << c.url;
        EXPECT_EQ(outcome->ok, c.ok) << c.url << " " << outcome->error;
        EXPECT_NE(outcome->error.find(c.error), std::string::npos) << c.url << " gave: " << outcome->error;
        if (c.ok) {
            EXPECT_EQ(outcome->body.size(), 1000u);
            EXPECT_EQ(outcome->finalUrl, web.url("/pic.png"));
        } else {
            EXPECT_TRUE(outcome->body.empty());
        }
    }
}

TEST_F(HttpClientTest, TimeOutEndsTheRequest) {
    web.server.Get("/never", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        res.set_content("too late", "text/plain");
    });
    std::optional<fw::HttpResponse> outcome;
    fw::HttpFetchOptions options;
    // The handler takes 800 ms, four times this limit. pumpUntil() sleeps for real, which lets the
    // time pass.
    options.timeoutMs = 200;
    http.fetchBytes(
        web.url("/never"), [&](const fw::HttpResponse& r) { outcome = r; }, options);
    ASSERT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->ok);
    EXPECT_NE(outcome->error.find("imed out"), std::string::npos) << outcome->error;
}

TEST_F(HttpClientTest, CancelledAndLocallyServedRequests) {
    web.server.Get(
        "/pic", [](const httplib::Request&, httplib::Response& res) { res.set_content("p", "image/png"); });
    bool cancelledCalled = false;
    auto id = http.fetchBytes(web.url("/pic"), [&](const fw::HttpResponse&) { cancelledCalled = true; });
    // Cancelled before any pump, so its callback has had no chance to run.
    EXPECT_TRUE(http.cancel(id));

    // Addresses starting with this prefix are answered by the function; nullopt turns into a
    // failed response with status 404.
    http.mount("local://social/", [](const std::string& url) -> std::optional<std::vector<std::uint8_t>> {
        if (url == "local://social/u1/picture") {
            return std::vector<std::uint8_t>{1, 2, 3};
        }
        return std::nullopt;
    });
    std::optional<fw::HttpResponse> found, missing;
    http.fetchBytes("local://social/u1/picture", [&](const fw::HttpResponse& r) { found = r; });
    http.fetchBytes("local://social/u2/picture", [&](const fw::HttpResponse& r) { missing = r; });
    EXPECT_FALSE(found.has_value());
    ASSERT_TRUE(pumpUntil([&] { return found.has_value() && missing.has_value(); }));
    EXPECT_TRUE(found->ok);
    EXPECT_EQ(found->body, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(missing->ok);
    EXPECT_EQ(missing->status, 404);
    // Twenty more pumps give a callback that survived its cancelling the chance to show up.
    for (int i = 0; i < 20; ++i) {
        loop.pump(now += 16);
    }
    EXPECT_FALSE(cancelledCalled);
    EXPECT_EQ(http.activeRequests(), 0u);
}

}  // namespace
