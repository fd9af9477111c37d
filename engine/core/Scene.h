#pragma once

#include <string>

namespace Engine {

enum class LoadSceneMode { Single, Additive };

// A loaded scene, by value. Compare by handle.
struct Scene {
    int handle = -1;
    int buildIndex = -1;
    std::string name;

    bool IsValid() const { return handle >= 0; }
    bool isLoaded() const;
    friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

} // namespace Engine
