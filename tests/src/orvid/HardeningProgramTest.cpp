// What a hostile user or a careless packager can hand the program (stored files, the services file,
// switches, links planted in the data folder, a damaged application folder), run through the program
// itself: the message it gives, its exit status and the files it leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

namespace zindo {
namespace {

namespace fs = std::filesystem;

// The path is built on the first call and the same object is handed out after that, so the
// reference stays valid for the whole process. It does not look whether the file exists; each test
// asserts that first.
const fs::path& program() {
    static const fs::path path = fs::path(ZINDO_APP_DIR) / "zindohop";
    return path;
}

// A file written afresh: a link at the name is taken away first, so the real application folder behind
// a mirrored one is never written.
void replaceFile(const fs::path& file, const std::string& content) {
    std::error_code ec;
    // The overload with an error code does not throw, and a name that is not there counts as no
    // error. Removing acts on the link itself, never on the file it points to.
    fs::remove(file, ec);
    test::ScratchFolder::writeFile(file, content);
}

// With exceptions switched off, text that is not JSON gives a discarded value. Calling value() on
// anything but an object still throws, which fails the case that reads it.
nlohmann::json readJson(const fs::path& file) {
    return nlohmann::json::parse(test::ScratchFolder::readFile(file), nullptr, false);
}

// The built application folder, every file a link to the real one: a case may then take away or
// replace single files without copying the 150 MB of art.
fs::path mirrorApp(const fs::path& into) {
    const fs::path source = ZINDO_APP_DIR;
    const fs::path app = into / "app";
    // A folder is visited before what it holds, so links inside a subfolder find it already made.
    // Linked folders are not entered by default.
    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path target = app / fs::relative(it->path(), source);
        if (it->is_directory()) {
            fs::create_directories(target);
        } else {
            // The link stores the path as it was walked, so ZINDO_APP_DIR has to be absolute: a
            // relative target would be looked up from the link's own folder.
            fs::create_symlink(it->path(), target);
        }
    }
    return app;
}

// lstat describes the name itself, so a link to a regular file answers false here where stat would
// answer true. A missing file answers false too.
bool isRegularFile(const fs::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Filled with the defaults by the test, then passed to the case's setup, which may change it. The
// switches are built from data and app only afterwards, so a case redirects the program by
// assigning app.
struct Folders {
    fs::path root;  // the case's scratch folder
    fs::path data;  // --data-dir
    fs::path app;   // --app-dir (the built one unless the case mirrors it)
};

// One row of the table: setup plants the files, the program runs once, then status, messages and
// after judge the result.
struct Attack {
    // It also becomes the test's name with each character that is not a letter or digit turned
    // into an underscore, so two rows must still differ after that change.
    const char* name;
    // Prepares the folders; answers the switches after the common ones.
    std::function<std::vector<std::string>(Folders&)> setup;
    // The exit status expected: in this table 0 goes with a run that carries on, 1 with an input
    // file that is refused, 2 with a bad command line and 5 with a title that cannot show.
    int status;
    std::vector<std::string> messages;  // each must be in the output
    // May be left empty when a case has no files to look at; the test checks for that before
    // calling it.
    std::function<void(const Folders&)> after;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Attack& attack) {
    return out << attack.name;
}

// For cases where the program should carry on: the run ends with status 0 once the title shows,
// instead of playing all 900 frames.
const std::vector<std::string> kToTitle = {"--exit-on-screen", "title"};

// Building the table touches no file, as the lambdas run only inside the test body. They capture
// nothing and get their paths from the Folders they are given.
std::vector<Attack> attacks() {
    return {
        {"a wrong type in the rate prompt's file",
         [](Folders& f) {
             replaceFile(f.data / "fwRatePrompt.json", R"({"launches":"many","done":false})");
             return kToTitle;
         },
         0,
         {"fwRatePrompt.json", "\"launches\" is not a whole number"},
         [](const Folders& f) {
             const auto kept = readJson(f.data / "fwRatePrompt.json");
             // The null default makes a missing key compare unequal to 1, so it fails with the
             // file's text printed. The expected 1 is a count begun afresh with this launch.
             EXPECT_EQ(kept.value("launches", nlohmann::json()), 1) << kept.dump();
         }},
        {"the rate prompt's launch counter at the largest int",
         [](Folders& f) {
             replaceFile(f.data / "fwRatePrompt.json", R"({"launches":2147483647,"firstLaunchMs":0})");
             return kToTitle;
         },
         0,
         {},
         [](const Folders& f) {
             const auto kept = readJson(f.data / "fwRatePrompt.json");
             EXPECT_EQ(kept.value("launches", nlohmann::json()), 2147483647) << "saturates, never wraps";
         }},
        {"a reminder id at the largest int and a due date of -2^63",
         [](Folders& f) {
             // The neighbouring raw strings join into one JSON text. It puts three numbers at
             // their limits: ids at 2^31-1, the due date at -2^63 and the delay at 2^63-1.
             replaceFile(
                 f.data / "fwNotifications.json",
                 R"({"nextId":2147483647,"registered":true,"pending":[{"id":2147483647,)"
                 R"("dueEpochMs":-9223372036854775808,"notification":{"delaySeconds":9223372036854775807,)"
                 R"("title":"Coins"}}]})");
             return kToTitle;
         },
         0,
         {"fwNotifications.json", "dueEpochMs\" is out of range"},
         [](const Folders& f) {
             const auto kept = readJson(f.data / "fwNotifications.json");
             // A failed ASSERT returns from this lambda only, which is enough to keep value() from
             // being called on something that is not an object.
             ASSERT_TRUE(kept.is_object());
             const auto next = kept.value("nextId", nlohmann::json());
             ASSERT_TRUE(next.is_number_integer()) << kept.dump();
             // Read as long long so that an id past the int range, such as 2147483648, is compared
             // as it stands and not narrowed first. Any id from 1 to 2^31-1 is accepted.
             EXPECT_GE(next.get<long long>(), 1);
             EXPECT_LE(next.get<long long>(), 2147483647LL);
         }},
        {"three thousand due reminders",
         [](Folders& f) {
             nlohmann::json pending = nlohmann::json::array();
             // Each reminder is due one second after the epoch, so all are long overdue. With a
             // limit of 500, 3000 - 500 = 2500 is the number the message must give.
             for (int id = 1; id <= 3000; ++id) {
                 pending.push_back(
                     {{"id", id}, {"dueEpochMs", 1000}, {"notification", {{"title", "Coins"}}}});
             }
             replaceFile(f.data / "fwNotifications.json",
                         nlohmann::json{{"nextId", 3001}, {"registered", true}, {"pending", pending}}.dump());
             return kToTitle;
         },
         0,
         {"2500 notifications over the limit of 500"},
         [](const Folders& f) {
             const auto kept = readJson(f.data / "fwNotifications.json");
             ASSERT_TRUE(kept.contains("pending")) << kept.dump();
             EXPECT_LE(kept["pending"].size(), 500u);
         }},
        {"a latency of 2^63-1 ms in the services file",
         [](Folders& f) {
             // The value still fits a signed 64-bit integer, so it reads as a number and has to be
             // refused by the range check.
             replaceFile(f.root / "services.json", R"({"latencyMs":9223372036854775807})");
             return std::vector<std::string>{"--services", (f.root / "services.json").string()};
         },
         1,
         {"services.json", "\"latencyMs\" must be a whole number from 0 to 3600000"},
         {}},
        {"a wrong type inside the services file",
         [](Folders& f) {
             replaceFile(f.root / "services.json", R"({"ads":{"supported":"yes"}})");
             return std::vector<std::string>{"--services", (f.root / "services.json").string()};
         },
         1,
         {"services.json", "\"ads.supported\" must be true or false"},
         {}},
        {"analytics.jsonl a link to a file outside",
         [](Folders& f) {
             replaceFile(f.root / "outside.txt", "outside\n");
             // Creating a link does not create its parent folders, so the data folder must exist
             // before the link is planted.
             fs::create_directories(f.data);
             fs::create_symlink(f.root / "outside.txt", f.data / "analytics.jsonl");
             return kToTitle;
         },
         0,
         {"analytics.jsonl was a symbolic link"},
         [](const Folders& f) {
             // The three checks belong together: the outside file is unchanged, the name now holds
             // a file of its own, and this run's events went into that file.
             EXPECT_EQ(test::ScratchFolder::readFile(f.root / "outside.txt"), "outside\n");
             EXPECT_TRUE(isRegularFile(f.data / "analytics.jsonl"));
             EXPECT_NE(test::ScratchFolder::readFile(f.data / "analytics.jsonl").find("sessionStart"),
                       std::string::npos);
         }},
        {"the log file a link to a file outside",
         [](Folders& f) {
             replaceFile(f.root / "outside.txt", "outside\n");
             fs::create_directories(f.data);
             fs::create_symlink(f.root / "outside.txt", f.data / "zindohop.log");
             return kToTitle;
         },
         0,
         {},
         [](const Folders& f) {
             EXPECT_EQ(test::ScratchFolder::readFile(f.root / "outside.txt"), "outside\n");
             EXPECT_TRUE(isRegularFile(f.data / "zindohop.log"));
         }},
        {"a folder given as the input script",
         [](Folders& f) {
             // On Linux a folder can be opened for reading and only the read fails, so without a
             // check of its own it could pass for an empty script.
             fs::create_directories(f.root / "scripts");
             return std::vector<std::string>{"--script", (f.root / "scripts").string()};
         },
         1,
         {"scripts\": it is a folder, not a file"},
         {}},
        {"a switch given as the data folder",
         [](Folders&) {
             // These land ahead of the common switches, so "--frames" sits where the folder's name
             // belongs. A proper --data-dir follows later in the line, yet status 2 is still
             // expected, and no folder called "--frames" may appear in the working directory.
             return std::vector<std::string>{"--data-dir", "--frames", "5"};
         },
         2,
         {"--data-dir needs a value, not the switch \"--frames\""},
         [](const Folders&) { EXPECT_FALSE(fs::exists("--frames")); }},
        {"no asset manifest",
         [](Folders& f) {
             f.app = mirrorApp(f.root);
             // Only the link in the mirror goes; the real manifest stays for the other tests.
             fs::remove(f.app / "data" / "manifest.json");
             return std::vector<std::string>{};
         },
         5,
         {"cannot start: the title cannot show", "manifest.json"},
         {}},
        {"a manifest that is not JSON",
         [](Folders& f) {
             f.app = mirrorApp(f.root);
             replaceFile(f.app / "data" / "manifest.json", "{\"title\": [");
             return std::vector<std::string>{};
         },
         5,
         {"cannot start: the title cannot show", "manifest.json"},
         {}},
        {"the title's atlas page missing",
         [](Folders& f) {
             f.app = mirrorApp(f.root);
             fs::remove(f.app / "textures" / "2x" / "orvidsheet.png");
             return std::vector<std::string>{};
         },
         5,
         {"cannot start: the title cannot show", "orvidsheet.png"},
         {}},
        {"no fonts",
         [](Folders& f) {
             f.app = mirrorApp(f.root);
             // The mirrored fonts folder is a real folder full of links, and remove_all deletes
             // links without following them.
             fs::remove_all(f.app / "fonts");
             return std::vector<std::string>{};
         },
         5,
         {"cannot start: the title cannot show", "\"fontRegular\""},
         {}},
        {"a zero-size region in the title's atlas",
         [](Folders& f) {
             f.app = mirrorApp(f.root);
             const fs::path xml = f.app / "textures" / "2x" / "orvidsheet.xml";
             std::string text = test::ScratchFolder::readFile(xml);
             const auto at = text.find("width=\"");
             // Swaps the first width attribute whole. The opening width=" is 7 characters, so the
             // search for the closing quote starts at the value. For width="64" at position 100
             // that quote is at 109, and 109 + 1 - 100 = 10 characters are replaced. With no such
             // attribute, replace throws and the case fails.
             text.replace(at, text.find('"', at + 7) + 1 - at, "width=\"0\"");
             replaceFile(xml, text);
             return std::vector<std::string>{};
         },
         5,
         {"orvidsheet.xml", "has a zero size"},
         {}},
        {"a translation table with a number for a text",
         [](Folders& f) {
             f.app = mirrorApp(f.root);
             replaceFile(f.app / "data" / "translations_fr.json", R"({"TITLE": 3})");
             return std::vector<std::string>{};
         },
         1,
         {"translations_fr.json", "the value of TITLE is not a text"},
         {}},
        {"a level naming an unknown tutorial",
         [](Folders& f) {
             auto level = readJson(fs::path(ZINDO_APP_DIR) / "levels" / "level1_1.json");
             // Two plain strings in braces make a JSON array, not an object. The message must name
             // the second entry.
             level["tutorial"] = {"jumpTutorial", "noSuchTutorial"};
             replaceFile(f.root / "odd_level.json", level.dump());
             return std::vector<std::string>{"--play-level", (f.root / "odd_level.json").string()};
         },
         1,
         {"odd_level.json", "tutorial: \"noSuchTutorial\" is not a tutorial"},
         {}},
    };
}

class HardeningProgramTest : public ::testing::TestWithParam<Attack> {};

TEST_P(HardeningProgramTest, SaysWhatIsWrongEndsWithItsStatusAndLeavesSoundFiles) {
    ASSERT_TRUE(fs::exists(program())) << program() << " is not built";
    const Attack& attack = GetParam();
    test::ScratchFolder scratch("zindo-attack");
    Folders folders{scratch.path(), scratch.path() / "data", ZINDO_APP_DIR};
    const auto extra = attack.setup(folders);
    // Built after setup, because setup may have changed folders.app. The 900 frames are an upper
    // bound for runs that do not end earlier.
    std::vector<std::string> args = {
        program().string(), "--headless",          "--frames",  "900",
        "--data-dir",       folders.data.string(), "--app-dir", folders.app.string()};
    // The switch under attack comes first, so that its value is the one read.
    args.insert(args.begin() + 1, extra.begin(), extra.end());
    const auto run = test::runProgramCapturing(args);
    // A wrong status does not stop the test, so the messages and files are still checked and
    // reported.
    EXPECT_EQ(run.status, attack.status) << run.output;
    for (const auto& message : attack.messages) {
        EXPECT_NE(run.output.find(message), std::string::npos) << "no \"" << message << "\" in:\n"
                                                               << run.output;
    }
    // This is the text the undefined behaviour sanitizer prints. By default it lets the program go
    // on, so the exit status alone would not show it.
    EXPECT_EQ(run.output.find("runtime error:"), std::string::npos) << run.output;
    if (attack.after) {
        attack.after(folders);
    }
}

INSTANTIATE_TEST_SUITE_P(Attacks, HardeningProgramTest, ::testing::ValuesIn(attacks()),
                         [](const ::testing::TestParamInfo<Attack>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 // GoogleTest accepts only letters, digits and underscores here:
                                 // "2^63-1 ms" becomes "2_63_1_ms". The cast is needed because
                                 // isalnum is undefined for negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

// A headless run without --data-dir keeps its data in a private folder of the temporary folder, which
// is gone afterwards whether the run ended well or not.
TEST(HardeningProgramTest, TheTemporaryDataFolderIsPrivateAndGoneOnEveryExit) {
    ASSERT_TRUE(fs::exists(program())) << program() << " is not built";
    test::ScratchFolder scratch("zindo-tmp");
    const fs::path temp = scratch / "tmp";
    fs::create_directories(temp);
    // The name the program used to take: a folder planted there is neither used nor removed.
    fs::create_directories(temp / "zindohop-1");
    test::ScratchFolder::writeFile(temp / "zindohop-1" / "planted.txt", "planted");
    // The mirror lies beside the temporary folder, not in it, so it does not count as something
    // left behind.
    const fs::path broken = mirrorApp(scratch.path());
    fs::remove(broken / "data" / "manifest.json");

    // None of the runs passes --data-dir, since the folder the program makes for itself is what is
    // tested.
    struct Run {
        const char* name;
        std::vector<std::string> args;
        int status;
    };
    const std::vector<Run> runs = {
        {"a good run", {program().string(), "--headless", "--frames", "30"}, 0},
        {"a run whose first screen cannot show",
         {program().string(), "--headless", "--frames", "900", "--app-dir", broken.string()},
         5},
        {"a run ended by an error after the data folder was made",
         {program().string(), "--headless", "--frames", "30", "--play-level",
          (scratch / "missing.json").string()},
         1},
    };
    for (const auto& r : runs) {
        // TMPDIR names the temporary folder on POSIX systems, which points the program at the
        // scratch one, where nothing else writes.
        const auto run = test::runProgramCapturing(r.args, {"TMPDIR=" + temp.string()});
        EXPECT_EQ(run.status, r.status) << r.name << "\n" << run.output;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(temp)) {
            left.push_back(entry.path().filename().string());
        }
        // Comparing the whole list catches both faults: an extra name means a folder stayed, an
        // empty list means the planted one was removed. One expected entry also makes the listing
        // order irrelevant.
        EXPECT_EQ(left, std::vector<std::string>{"zindohop-1"}) << r.name << " left a folder behind";
        EXPECT_EQ(test::ScratchFolder::readFile(temp / "zindohop-1" / "planted.txt"), "planted") << r.name;
    }
}

}  // namespace
}  // namespace zindo
