#include "platform/runtime/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using fw::SharedLibrary;

std::string errorOf(const std::vector<std::string>& names) {
    try {
        SharedLibrary::open(names);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// The first name the loader finds is opened, and its functions work through their own pointer type.
TEST(SharedLibraryTest, OpensTheFirstNameFoundAndGivesWorkingFunctions) {
    auto math = SharedLibrary::open({"libzindo-no-such-library.so.1", "libm.so.6"});
    EXPECT_EQ(math->fileName(), "libm.so.6");
    double (*cosine)(double) = math->function<double (*)(double)>("cos");
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_DOUBLE_EQ(cosine(M_PI), -1.0);
}

// Failures say which library and which function, and only bare library names are looked up (never a
// path, which would let a relative name pick a file of the working folder).
TEST(SharedLibraryTest, FailuresNameTheLibraryOrFunctionAndPathsAreRefused) {
    const std::string none = errorOf({"libzindo-missing-a.so.1", "libzindo-missing-b.so.2"});
    EXPECT_NE(none.find("libzindo-missing-a.so.1"), std::string::npos) << none;
    EXPECT_NE(none.find("libzindo-missing-b.so.2"), std::string::npos) << none;
    EXPECT_NE(errorOf({}), "");
    for (const char* path : {"./libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6", ""}) {
        SCOPED_TRACE(path);
        EXPECT_NE(errorOf({path}), "");
    }

    auto math = SharedLibrary::open({"libm.so.6"});
    try {
        math->function<void (*)()>("zindo_no_such_function");
        ADD_FAILURE() << "a missing function was found";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("zindo_no_such_function"), std::string::npos) << what;
        EXPECT_NE(what.find("libm.so.6"), std::string::npos) << what;
    }
}

}  // namespace
