#pragma once

namespace Engine {
class Component;
}

namespace Engine::detail {

// The engine's lifecycle transitions of one component.
struct Lifecycle {
    // Awake once the object is active, OnEnable when active and enabled.
    static void Activate(Component* component);
    // OnDisable when it had been enabled.
    static void Deactivate(Component* component);
};

} // namespace Engine::detail
