/*
 * Tests the friends' picture downloads over real HTTP, against a small server inside the test that
 * picks its answer by the requested id. Friend::getImage starts a download through the shared
 * FacebookPictureManager, and a COMPLETE event reports the picture once it is there. The fixture
 * pumps the main loop while the server's threads work in real time. Because the picture manager is
 * a singleton, each test sets it up and returns it to an empty state afterwards.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "orvid/services/facebook/FacebookPictureManager.h"
#include "orvid/services/facebook/Friend.h"
#include "platform/display/Texture.h"
#include "platform/runtime/HttpClient.h"
#include "platform/runtime/MainLoop.h"
#include "platform/services/AvatarPicture.h"
#include "support/TraceCapture.h"

namespace zindo::orvid {
namespace {

// A picture server of the test on the loopback address. Every answer is bounded: the stalled one answers
// after 1.5 s, long after the client's time-out.
class PictureServer {
public:
    // The handler runs on the server's own threads, several at once, hence the atomic counters.
    PictureServer() {
        const auto png = fw::AvatarPicture::png("10002", 50);
        server.Get(R"(/graph/(\d+)/picture)",
                   [this, png](const httplib::Request& req, httplib::Response& res) {
                       const int now = ++active;
                       int seen = most.load();
                       // Raises the maximum without a lock. When another thread changes it first,
                       // the exchange fails and loads the current value into seen: with now at 3
                       // and a 4 just stored, the loop ends and the 4 stays.
                       while (now > seen && !most.compare_exchange_weak(seen, now)) {
                       }
                       ++hits;
                       lastQuery = req.get_param_value("type");
                       const std::string id = req.matches[1];
                       // Keeps the request open long enough for parallel downloads to overlap;
                       // without it the highest count would say little about the limit.
                       std::this_thread::sleep_for(std::chrono::milliseconds(60));
                       // Three-digit ids belong to the test of the limit, which needs ten
                       // different friends with a good picture.
                       if (id == "1" || id.size() == 3) {
                           res.set_content(std::string(png.begin(), png.end()), "image/png");
                       } else if (id == "2") {
                           // The target is served by the second route, which does not touch hits,
                           // so a redirected picture still counts as one.
                           res.set_redirect("/img/2.png");
                       } else if (id == "3") {
                           res.status = 404;
                       } else if (id == "4") {
                           // 614400 bytes, refused for their size although the type claims a PNG.
                           res.set_content(std::string(600 * 1024, 'x'), "image/png");
                       } else if (id == "5") {
                           res.set_content("<html>not a picture</html>", "text/html");
                       } else if (id == "6") {
                           std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                           res.set_content(std::string(png.begin(), png.end()), "image/png");
                       } else if (id == "7") {
                           // A PNG header that claims 40000 x 40000 pixels.
                           std::string bomb(png.begin(), png.begin() + 33);
                           // In a PNG, width and height stand at bytes 16 and 20, high byte first:
                           // 00 00 9C 40 is 40000. The 33 bytes kept are the signature and the
                           // header block, with no pixels behind them, so the claimed size alone
                           // must cause the refusal.
                           for (int at : {16, 20}) {
                               bomb[at] = 0;
                               bomb[at + 1] = 0;
                               bomb[at + 2] = static_cast<char>(0x9C);
                               bomb[at + 3] = 0x40;
                           }
                           res.set_content(bomb, "image/png");
                       }
                       --active;
                   });
        server.Get("/img/2.png", [png](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        // Any free port will do, so base() has to be asked after this.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits for the listening thread, so no test sends a request or stops the server before it
        // runs.
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~PictureServer() {
        // The thread is inside listen_after_bind until the server is stopped; joining first would
        // wait forever.
        server.stop();
        thread.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/graph"; }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::atomic<int> active{0};
    // The highest number of picture requests seen in the handler at the same moment.
    std::atomic<int> most{0};
    std::atomic<int> hits{0};
    std::string lastQuery;
};

class PictureDownloads : public ::testing::Test {
protected:
    void SetUp() override {
        auto& pictures = FacebookPictureManager::getInstance();
        pictures.setHttpClient(&http);
        pictures.setGraphBaseUrl(web.base());
        FacebookPictureManager::Limits limits;
        // Short enough to run out before the stalled answer, well above the 60 ms of the others.
        limits.timeOutMs = 500;
        pictures.setLimits(limits);
    }
    // The singleton outlives this fixture and holds a pointer to its HttpClient. It must let go
    // here, while the client still exists.
    void TearDown() override {
        auto& pictures = FacebookPictureManager::getInstance();
        pictures.releaseAll();
        pictures.setHttpClient(nullptr);
        pictures.setGraphBaseUrl("");
        pictures.setLimits({});
    }
    template <typename Pred>
    bool pumpUntil(Pred done, int maxMs = 8000) {
        // Simulated and real time advance together, 2 ms a round, so 8000 ms gives at most 4000
        // rounds. The condition is read once more at the end, so a success in the last round
        // counts.
        for (int i = 0; i < maxMs / 2 && !done(); ++i) {
            now += 2;
            loop.pump(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    std::shared_ptr<Friend> friendWithId(const std::string& id) {
        auto f = std::make_shared<Friend>("F" + id, id);
        // Notes the ids in the order their pictures complete; failed ones do not appear.
        f->addEventListener(Friend::COMPLETE, [this, id](fw::Event&) { completes.push_back(id); });
        return f;
    }

    test::TraceCapture trace;
    PictureServer web;
    fw::MainLoop loop;
    // Declared after loop, which it uses, and therefore destroyed before it.
    fw::HttpClient http{loop};
    std::int64_t now = 0;
    std::vector<std::string> completes;
};

TEST_F(PictureDownloads, EachAnswerEndsAsAPictureOrAFailureThatMayBeAskedAgain) {
    struct Case {
        const char* id;
        bool loads;
        const char* error;  // a part of the traced failure
    };
    const Case cases[] = {
        {"1", true, ""},
        {"2", true, ""},  // redirected to the image
        {"3", false, "404"},
        {"4", false, "large"},
        {"5", false, "not a PNG or JPEG"},
        {"6", false, "imed out"},
        {"7", false, "picture too large"},
    };
    std::vector<std::shared_ptr<Friend>> friends;
    for (const auto& c : cases) {
        friends.push_back(friendWithId(c.id));
        EXPECT_EQ(friends.back()->getImage(3), nullptr);
        EXPECT_TRUE(friends.back()->isLoading(3));
    }
    // Seven requests exceed the four that may run, so both counts must reach zero.
    ASSERT_TRUE(pumpUntil([&] {
        return FacebookPictureManager::getInstance().runningDownloads() == 0 &&
               FacebookPictureManager::getInstance().queuedDownloads() == 0;
    }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].id);
        // With false the picture is looked up without asking for it again; otherwise the failed
        // ones would start loading here.
        auto texture = friends[i]->getImage(3, false);
        EXPECT_EQ(texture != nullptr, cases[i].loads);
        EXPECT_FALSE(friends[i]->isLoading(3));
        if (texture) {
            EXPECT_EQ(texture->width(), 50);
        } else {
            bool traced = false;
            for (const auto& l : trace.lines) {
                // rfind at position 0 tests whether the line begins with the prefix.
                traced = traced || (l.rfind("Error loading facebook friend image :: ", 0) == 0 &&
                                    l.find(cases[i].error) != std::string::npos);
            }
            EXPECT_TRUE(traced) << trace.joined();
        }
    }
    EXPECT_EQ(completes, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(web.lastQuery, "square");
    // A failed picture is asked again later: a new download starts.
    const int hits = web.hits;
    // friends[2] is the one answered with 404. A failure is not remembered as final, so asking
    // again sends exactly one more request.
    EXPECT_EQ(friends[2]->getImage(3), nullptr);
    EXPECT_TRUE(friends[2]->isLoading(3));
    ASSERT_TRUE(pumpUntil([&] { return !friends[2]->isLoading(3); }));
    EXPECT_EQ(web.hits, hits + 1);
}

TEST_F(PictureDownloads, NeverMoreThanFourAtOnceOneDownloadPerSizeAndCachedForTheNextRecord) {
    std::vector<std::shared_ptr<Friend>> friends;
    for (int i = 0; i < 10; ++i) {
        friends.push_back(friendWithId(std::to_string(100 + i)));
        friends.back()->getImage(3);
        friends.back()->getImage(3);  // asked again while loading: no second download
    }
    auto& pictures = FacebookPictureManager::getInstance();
    // The loop has not been pumped yet, so none of the ten has finished: four run and six wait.
    EXPECT_EQ(pictures.runningDownloads(), 4u);
    EXPECT_EQ(pictures.queuedDownloads(), 6u);
    ASSERT_TRUE(pumpUntil([&] { return completes.size() == 10; }));
    // The limit is checked from both sides, by what the server saw and by the manager's own count.
    EXPECT_LE(web.most.load(), 4);
    EXPECT_EQ(pictures.mostRunningAtOnce(), 4u);
    EXPECT_EQ(web.hits, 10);
    // A record made at the next login finds the picture without downloading it again.
    auto again = friendWithId("100");
    EXPECT_NE(again->getImage(3), nullptr);
    EXPECT_EQ(web.hits, 10);
    // Logout releases every picture.
    pictures.releaseAll();
    // The record itself loses its picture too, not just the cache.
    EXPECT_EQ(friends[0]->getImage(3, false), nullptr);
    EXPECT_EQ(pictures.cached("100", 3), nullptr);
}

TEST_F(PictureDownloads, OnlyHttpAddressesAreFetchedAndAGoneFriendIsNotCalledBack) {
    auto& pictures = FacebookPictureManager::getInstance();
    EXPECT_TRUE(pictures.isAllowedUrl("https://x.invalid/1/picture"));
    EXPECT_TRUE(pictures.isAllowedUrl(web.base() + "/1/picture"));
    EXPECT_TRUE(pictures.isAllowedUrl("local://social/graph/1/picture"));
    EXPECT_FALSE(pictures.isAllowedUrl("file:///etc/passwd"));
    EXPECT_FALSE(pictures.isAllowedUrl("ftp://127.0.0.1/x"));
    // The address is refused before a download begins, so nothing is left loading and the server
    // is not reached.
    pictures.setGraphBaseUrl("file:///tmp");
    auto f = friendWithId("1");
    EXPECT_EQ(f->getImage(3), nullptr);
    EXPECT_FALSE(f->isLoading(3)) << "refused at once";
    EXPECT_EQ(web.hits, 0);

    pictures.setGraphBaseUrl(web.base());
    {
        // The test's only reference ends with this block while the download still runs. The server
        // answers with a good picture, yet no COMPLETE may be noted.
        auto gone = friendWithId("1");
        gone->getImage(3);
    }
    ASSERT_TRUE(pumpUntil([&] { return pictures.runningDownloads() == 0; }));
    EXPECT_TRUE(completes.empty());
}

}  // namespace
}  // namespace zindo::orvid
