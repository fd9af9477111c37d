#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
namespace detail {
struct Lifecycle;
struct Cloner;
}
class Collider;
class Collision;

// Lets Instantiate copy a component with its fields; put it in every concrete component.
#define QV_COMPONENT(ClassName)                                                       \
public:                                                                               \
    std::unique_ptr<::Engine::Component> CloneComponent() const override              \
    {                                                                                 \
        return std::make_unique<ClassName>(*this);                                    \
    }                                                                                 \
                                                                                      \
private:

class Component : public Object {
public:
    Component();
    // A copy belongs to no object yet and has not been awoken or started.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return m_GameObject; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Behaviours can be switched off; other components are always on.
    virtual bool IsEnabledSelf() const { return true; }
    // True while the object is active in the hierarchy and the component is enabled.
    bool isActiveAndEnabled() const;
    bool IsMarkedForDestroy() const { return m_MarkedForDestroy; }

    virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class Behaviour;
    friend struct detail::Lifecycle;
    friend struct detail::Cloner;

    GameObject* m_GameObject = nullptr;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnableCalled = false;   // OnEnable ran and OnDisable is owed
    bool m_MarkedForDestroy = false;
    bool m_IsBehaviour = false;
    std::uint64_t m_CreatedFrame = 0;
};

} // namespace Engine
