#pragma once

#include <stdexcept>
#include <string>

namespace fw {

// Bad asset data: names the file and, when known, the line.
class AssetError : public std::runtime_error {
public:
    AssetError(const std::string& file, int line, const std::string& message);

    const std::string& file() const { return file_; }
    // 1-based; 0 when the fault is not on one line.
    int line() const { return line_; }

private:
    std::string file_;
    int line_;
};

}  // namespace fw
