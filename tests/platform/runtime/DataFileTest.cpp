// Files of the data folder: whatever is planted at a name the program writes (a link to a file outside,
// a fifo, a folder) is never written through, and every writer of the data folder goes this way.
#include "platform/runtime/DataFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/log/FileLogSink.h"
#include "platform/runtime/ManualTimeSource.h"
#include "platform/runtime/PrivateTempFolder.h"
#include "platform/services/JsonlAnalytics.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using zindo::test::ScratchFolder;

bool isRegular(const fs::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct Writer {
    const char* name;
    std::function<void(const fs::path& file)> write;  // writes "text" at `file` its own way
    bool appends;
};

std::ostream& operator<<(std::ostream& out, const Writer& w) {
    return out << w.name;
}

class DataFileWriters : public ::testing::TestWithParam<Writer> {};

TEST_P(DataFileWriters, ReplaceALinkInsteadOfWritingThroughIt) {
    ScratchFolder dir;
    const fs::path outside = dir / "outside.txt";
    ScratchFolder::writeFile(outside, "outside\n");
    const fs::path file = dir / "data" / "file";
    fs::create_directories(file.parent_path());
    fs::create_symlink(outside, file);

    GetParam().write(file);

    EXPECT_EQ(ScratchFolder::readFile(outside), "outside\n") << "written through the link";
    EXPECT_TRUE(isRegular(file));
    EXPECT_NE(ScratchFolder::readFile(file).find("text"), std::string::npos);
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
}

TEST_P(DataFileWriters, KeepOrReplaceARegularFileAsTheyShould) {
    ScratchFolder dir;
    const fs::path file = dir / "file";
    ScratchFolder::writeFile(file, "before\n");
    GetParam().write(file);
    const std::string content = ScratchFolder::readFile(file);
    EXPECT_EQ(content.find("before") != std::string::npos, GetParam().appends) << content;
    EXPECT_NE(content.find("text"), std::string::npos);
}

TEST_P(DataFileWriters, RefuseAFifoOrAFolderWithoutBlocking) {
    for (bool fifo : {true, false}) {
        ScratchFolder dir;
        const fs::path file = dir / "file";
        if (fifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
            fs::create_directories(file);
        }
        GetParam().write(file);  // returns at once: opening a fifo for writing would wait for a reader
        // Left as it was, or (a rename over a fifo) replaced by a whole file of our own.
        if (isRegular(file)) {
            EXPECT_EQ(ScratchFolder::readFile(file), "text\n") << (fifo ? "fifo" : "folder");
        }
    }
}

const Writer kWriters[] = {
    {"DataFile::append", [](const fs::path& f) { fw::DataFile::append(f, "text\n"); }, true},
    {"DataFile::replace", [](const fs::path& f) { fw::DataFile::replace(f, "text\n"); }, false},
    {"JsonlAnalytics",
     [](const fs::path& f) {
         fw::ManualTimeSource time(0);
         fw::JsonlAnalytics analytics(f, time);
         analytics.logEvent("text", nullptr);
     },
     true},
    {"FileLogSink",
     [](const fs::path& f) {
         try {
             fw::FileLogSink sink(f);
             sink.write(fw::LogRecord{fw::LogLevel::Info, "Test", "text"});
         } catch (const std::runtime_error&) {
             // a folder or a fifo at the name: refused, reported by the constructor
         }
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(All, DataFileWriters, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(DataFileTest, ReadsARegularFileButNotThroughALinkNorPastItsLimit) {
    ScratchFolder dir;
    ScratchFolder::writeFile(dir / "kept.png", "picture");
    fs::create_symlink(dir / "kept.png", dir / "link.png");
    EXPECT_EQ(fw::DataFile::read(dir / "kept.png"), "picture");
    EXPECT_EQ(fw::DataFile::read(dir / "link.png"), std::nullopt);
    EXPECT_EQ(fw::DataFile::read(dir / "kept.png", 3), std::nullopt);
    EXPECT_EQ(fw::DataFile::read(dir / "missing.png"), std::nullopt);
}

TEST(DataFileTest, ATemporaryFolderIsPrivateUniqueAndGoneWithItsContent) {
    fs::path first;
    {
        fw::PrivateTempFolder a("zindo-private-");
        fw::PrivateTempFolder b("zindo-private-");
        first = a.path();
        EXPECT_NE(a.path(), b.path());
        EXPECT_EQ(fs::status(a.path()).permissions() & fs::perms::all, fs::perms::owner_all);
        ScratchFolder::writeFile(a.path() / "inner" / "file.txt", "x");
    }
    EXPECT_FALSE(fs::exists(first));
}

}  // namespace
