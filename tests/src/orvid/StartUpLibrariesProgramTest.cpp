// Which system libraries a run of the program maps: a headless run through the title and a social login
// (profile and friends from the local stand-in) never loads the window, sound or network libraries, which the
// window build opens when it makes its window and sound device, and the network client on its first request
// off the machine. The system loader's own report of the libraries it loads is the witness.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace zindo::orvid {
namespace {

namespace fs = std::filesystem;

TEST(StartUpLibrariesProgramTest, AHeadlessRunLoadsNeitherWindowNorSoundNorNetworkLibraries) {
    const fs::path program = fs::path(ZINDO_APP_DIR) / "zindohop";
    ASSERT_TRUE(fs::exists(program)) << program << " is not built";
    test::ScratchFolder dir;
    const auto run = test::runProgramCapturing({program.string(), "--headless", "--social-login", "--frames",
                                                "300", "--data-dir", (dir.path() / "data").string()},
                                               {"LD_DEBUG=libs"});
    ASSERT_EQ(run.status, 0) << run.output.substr(0, 4000);
    // The report is there: the picture libraries the program links are in it.
    EXPECT_NE(run.output.find("libpng16.so"), std::string::npos) << run.output.substr(0, 4000);
    EXPECT_NE(run.output.find("libjpeg.so"), std::string::npos);
    for (const char* library : {"libSDL2-2.0.so", "libSDL2_mixer", "libcurl", "libgnutls", "libX11"}) {
        EXPECT_EQ(run.output.find(library), std::string::npos) << library << " was loaded";
    }
}

}  // namespace
}  // namespace zindo::orvid
