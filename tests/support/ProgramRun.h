#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace zindo::test {

// Runs the built program (or any executable) with these arguments, no shell involved. Gives its exit code,
// or -1 when it could not start or did not exit normally.
int runProgram(const std::vector<std::string>& args);
// The same with the program's standard error written to `stderrFile`.
int runProgram(const std::vector<std::string>& args, const std::filesystem::path& stderrFile);
// The same, with what the program wrote to its standard error also read into `errors`.
int runProgramWithErrors(const std::vector<std::string>& args, const std::filesystem::path& errorFile,
                         std::string& errors);

// What one run of a program cost: its exit code (-1 as above), the wall-clock seconds from its start to
// its end, and its peak resident memory in megabytes (10^6 bytes).
struct ProgramCost {
    int exitCode = -1;
    double seconds = 0;
    double peakMegabytes = 0;
};

// Runs the program as runProgram does, measuring it; its standard error goes to /dev/null when `quiet`.
ProgramCost measureProgram(const std::vector<std::string>& args, bool quiet = true);

// What a run said: its exit code (as runProgram) and everything it wrote to standard output and error.
struct ProgramOutput {
    int status = -1;
    std::string output;
};
// Runs like runProgram, its standard output and error captured; `environment` entries ("NAME=value")
// replace or join the inherited ones.
ProgramOutput runProgramCapturing(const std::vector<std::string>& args,
                                  const std::vector<std::string>& environment = {});

// The whole content of a file (empty when it cannot be read).
std::vector<char> fileBytes(const std::filesystem::path& file);

// Pixels of two PNG pictures whose colour differs by more than 8 in a channel; pictures of different sizes
// count as differing everywhere.
std::size_t differingPixels(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace zindo::test
