#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <concepts>
#include <cstdint>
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

// Lets Instantiate copy a component with its fields, and tells the frame loop which per-frame
// callbacks the class defines; put it in every concrete component.
#define QV_COMPONENT(ClassName)                                                       \
public:                                                                               \
    std::unique_ptr<::Engine::Component> CloneComponent() const override              \
    {                                                                                 \
        return std::make_unique<ClassName>(*this);                                    \
    }                                                                                 \
    std::uint8_t FrameCallbacks() const override                                      \
    {                                                                                 \
        return ::Engine::detail::FrameCallbacksOf<ClassName>();                       \
    }                                                                                 \
                                                                                      \
private:

namespace detail {
// Per-frame callbacks a class may define; the frame loop visits a behaviour only for those.
enum FrameCallback : std::uint8_t { CallsFixedUpdate = 1, CallsUpdate = 2, CallsLateUpdate = 4, CallsAll = 7 };
template <class T> consteval std::uint8_t FrameCallbacksOf();
} // namespace detail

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
    // The object's slot in ChangeStamps (0 while on no object).
    std::uint32_t StampSlot() const { return m_StampSlot; }

    virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }
    // Without QV_COMPONENT a class is taken to define all of them.
    virtual std::uint8_t FrameCallbacks() const { return detail::CallsAll; }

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
    std::uint32_t m_StampSlot = 0;
    std::uint64_t m_CreatedFrame = 0;
};

namespace detail {

// A member found only on Component is the empty default. Anything else (an override, an
// overload, a member the check cannot see) counts as defined, so a callback is never lost.
template <class T> concept InheritsFixedUpdate = requires { { &T::FixedUpdate } -> std::same_as<void (Component::*)()>; };
template <class T> concept InheritsUpdate = requires { { &T::Update } -> std::same_as<void (Component::*)()>; };
template <class T> concept InheritsLateUpdate = requires { { &T::LateUpdate } -> std::same_as<void (Component::*)()>; };

template <class T> consteval std::uint8_t FrameCallbacksOf()
{
    std::uint8_t calls = 0;
    if (!InheritsFixedUpdate<T>) calls |= CallsFixedUpdate;
    if (!InheritsUpdate<T>) calls |= CallsUpdate;
    if (!InheritsLateUpdate<T>) calls |= CallsLateUpdate;
    return calls;
}

} // namespace detail

} // namespace Engine
