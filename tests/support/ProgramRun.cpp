/*
 * Starts child programs, waits for them to end and reports how they ended, and reads files and
 * pictures back for comparison. The run functions share one spawn-and-wait path and differ in the
 * file actions, environment and usage record they hand it. Output is collected in a file and read
 * after the child has ended, so nothing has to drain a pipe while it runs.
 */
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/display/ImageDecoder.h"

extern char** environ;

namespace zindo::test {

namespace {

// Starts the program with these file actions (none: the inherited streams) and environment (nullptr: the
// inherited one), no shell involved, and waits for it. Gives its exit code, or -1 when it could not start
// or did not exit normally; `usage`, when given, receives what it used.
int spawnAndWait(const std::vector<std::string>& args,
                 const std::function<void(posix_spawn_file_actions_t&)>& actionsOf, char* const* envp,
                 struct rusage* usage) {
    if (args.empty()) {
        return -1;
    }
    std::vector<char*> argv;
    for (const auto& a : args) {
        // These pointers borrow the strings in args, which outlive the spawn; the null pushed
        // after the loop ends the list.
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (actionsOf) {
        actionsOf(actions);
    }
    pid_t pid = 0;
    // argv[0] is taken as a path and is not searched for in PATH. A failure comes back as the
    // return value, not through errno.
    const int spawned =
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp != nullptr ? envp : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    // wait4 rather than waitpid, because it also reports the resources used by this one child; a
    // null usage is allowed.
    if (wait4(pid, &status, 0, usage) != pid) {
        return -1;
    }
    // A program that exits with 3 gives 3; one ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Standard error to this file, created or emptied.
std::function<void(posix_spawn_file_actions_t&)> stderrTo(const std::filesystem::path& file) {
    // The path is captured by value because the lambda runs after stderrTo has returned.
    return [file](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_addopen(&actions, 2, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    };
}

}  // namespace

int runProgram(const std::vector<std::string>& args) {
    return spawnAndWait(args, nullptr, nullptr, nullptr);
}

int runProgram(const std::vector<std::string>& args, const std::filesystem::path& stderrFile) {
    return spawnAndWait(args, stderrTo(stderrFile), nullptr, nullptr);
}

int runProgramWithErrors(const std::vector<std::string>& args, const std::filesystem::path& errorFile,
                         std::string& errors) {
    const int code = runProgram(args, errorFile);
    const auto bytes = fileBytes(errorFile);
    errors.assign(bytes.begin(), bytes.end());
    return code;
}

ProgramCost measureProgram(const std::vector<std::string>& args, bool quiet) {
    ProgramCost cost;
    if (args.empty()) {
        return cost;
    }
    const auto start = std::chrono::steady_clock::now();
    // Zeroed, so a program that could not start reports a peak of 0.
    struct rusage usage {};
    cost.exitCode = spawnAndWait(args, quiet ? stderrTo("/dev/null") : nullptr, nullptr, &usage);
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // For example, 50000 KiB is 51,200,000 bytes, which gives 51.2.
    cost.peakMegabytes = static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;  // ru_maxrss is in KiB
    return cost;
}

ProgramOutput runProgramCapturing(const std::vector<std::string>& args,
                                  const std::vector<std::string>& environment) {
    ProgramOutput result;
    if (args.empty()) {
        return result;
    }
    char name[] = "/tmp/zindo-output-XXXXXX";
    // mkstemp replaces the X's in name with a unique ending and opens the file. The name is
    // unlinked at once, so the file vanishes with its last descriptor, however the run ends.
    const int fd = ::mkstemp(name);
    if (fd < 0) {
        return result;
    }
    ::unlink(name);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        const bool replaced =
            std::any_of(environment.begin(), environment.end(), [&](const std::string& mine) {
                // Both names are compared up to and including the '=', so "PATH=x" replaces
                // "PATH=/bin" but leaves "PATHEXT=y" alone.
                return mine.compare(0, mine.find('=') + 1, entry, 0, eq + 1) == 0;
            });
        if (!replaced) {
            env.push_back(entry);
        }
    }
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (auto& e : env) {
        // env must not change from here on, since envp points into its strings.
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    result.status = spawnAndWait(
        args,
        [fd](posix_spawn_file_actions_t& actions) {
            // Both streams share one open file and its offset, so their output lands in the order
            // it was written.
            posix_spawn_file_actions_adddup2(&actions, fd, 1);
            posix_spawn_file_actions_adddup2(&actions, fd, 2);
        },
        envp.data(), nullptr);
    ::lseek(fd, 0, SEEK_SET);
    // The rewind above is needed because the child moved the shared offset to the end of its
    // output.
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

std::vector<char> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t differingPixels(const std::filesystem::path& a, const std::filesystem::path& b) {
    auto expected = fw::ImageDecoder::decodeFile(a.string());
    auto actual = fw::ImageDecoder::decodeFile(b.string());
    if (actual.width != expected.width || actual.height != expected.height) {
        // Four bytes make a pixel and the larger picture counts: 10 x 10 against 10 x 20 gives
        // 200.
        return std::max(actual.rgba.size(), expected.rgba.size()) / 4;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 3 < actual.rgba.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            d = std::max(
                d, std::abs(static_cast<int>(actual.rgba[i + c]) - static_cast<int>(expected.rgba[i + c])));
        }
        // d is the largest difference in red, green or blue; alpha is ignored. Differences of 3, 9
        // and 0 count the pixel once, while 8 is still accepted.
        if (d > 8) {
            ++differing;
        }
    }
    return differing;
}

}  // namespace zindo::test
