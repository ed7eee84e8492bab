#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "baker/lib/Pen.h"

namespace zindo::tools {

// A drawing: paints frame `frame` of `frameCount` onto a Pen whose canvas is the asset's size in points.
using DrawFn = std::function<void(Pen& pen, int frame, int frameCount)>;

// Drawings by name. Art files register theirs with a static Registrar; the baker looks them up by the
// asset list's names.
class ArtRegistry {
public:
    class Registrar {
    public:
        Registrar(std::initializer_list<std::pair<const char*, DrawFn>> drawings);
    };

    static ArtRegistry& global();

    // Throws std::logic_error when the name is already taken.
    void add(const std::string& name, DrawFn fn);
    const DrawFn* find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, DrawFn> drawings_;
};

}  // namespace zindo::tools
