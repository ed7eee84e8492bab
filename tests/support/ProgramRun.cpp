#include "support/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/display/ImageDecoder.h"

extern char** environ;

namespace zindo::test {

namespace {

int spawnAndWait(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions) {
    if (args.empty()) {
        return -1;
    }
    std::vector<char*> argv;
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int runProgram(const std::vector<std::string>& args) {
    return spawnAndWait(args, nullptr);
}

int runProgramWithErrors(const std::vector<std::string>& args, const std::filesystem::path& errorFile,
                         std::string& errors) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int code = spawnAndWait(args, &actions);
    posix_spawn_file_actions_destroy(&actions);
    const auto bytes = fileBytes(errorFile);
    errors.assign(bytes.begin(), bytes.end());
    return code;
}

std::vector<char> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t differingPixels(const std::filesystem::path& a, const std::filesystem::path& b) {
    auto expected = fw::ImageDecoder::decodeFile(a.string());
    auto actual = fw::ImageDecoder::decodeFile(b.string());
    if (actual.width != expected.width || actual.height != expected.height) {
        return std::max(actual.rgba.size(), expected.rgba.size()) / 4;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < actual.rgba.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            d = std::max(
                d, std::abs(static_cast<int>(actual.rgba[i + c]) - static_cast<int>(expected.rgba[i + c])));
        }
        if (d > 8) {
            ++differing;
        }
    }
    return differing;
}

}  // namespace zindo::test
