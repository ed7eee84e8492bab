#pragma once

#include <memory>
#include <string>
#include <vector>

namespace fw {

// A system library opened while the program runs instead of when it starts, for libraries that only some
// runs need (the window and sound libraries, the network one): a run that never asks for them neither maps
// them nor runs their initialisers. A library is opened once and stays open for the rest of the process
// (libraries that start threads of their own cannot be closed safely), so the functions it gives stay valid.
// Names are fixed file names of the system's loader (a library's versioned name), never outside input.
class SharedLibrary {
public:
    // The first of `fileNames` the system's loader finds, with every symbol bound now. Throws
    // std::runtime_error naming each file tried and the loader's reasons when none can be opened.
    static std::shared_ptr<SharedLibrary> open(const std::vector<std::string>& fileNames);

    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The file name that was opened.
    const std::string& fileName() const { return fileName_; }

    // The address of an exported function as a pointer of the function's own type (declared by its header,
    // e.g. decltype(&SDL_Init)). Throws std::runtime_error naming the library and the symbol when missing.
    template <typename Function>
    Function function(const char* name) const {
        return reinterpret_cast<Function>(address(name));
    }

private:
    SharedLibrary(void* handle, std::string fileName);

    void* address(const char* name) const;

    void* handle_;
    std::string fileName_;
};

}  // namespace fw
