#pragma once

#include <functional>

// The canvas's way to the save hub's SaveAll. A handler set here takes its place (tests
// record the call this way).
class SaveHubLink {
public:
    SaveHubLink() = delete;

    static bool HubExists();
    // Nothing without a live save hub.
    static void SaveAll();

    static inline std::function<void()> Handler;
};
