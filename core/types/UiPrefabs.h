#pragma once

namespace Engine {
class GameObject;
}

namespace Global::Constants {

// Shared UI templates, loaded on first use. A missing template gives null and is looked up
// again on the next call, so one registered later is still found.
class UiPrefabs {
public:
    UiPrefabs() = delete;

    static Engine::GameObject* IconContainerPositive();
    static Engine::GameObject* IconContainerNegative();
    static Engine::GameObject* StatusIcon();
};

} // namespace Global::Constants
