/*
 * Defines the scene tree's node: it owns a list of components and answers typed lookups on itself,
 * its descendants or its ancestors. AddComponent builds a component and passes ownership to
 * Attach, and the lookups then scan the list. Downward searches share VisitDepthFirst, which walks
 * from Transform to Transform, while upward ones follow Parent(). The Component versions of the
 * lookups sit at the bottom and forward to the owning object.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

// A declaration is enough for the pointers in the class. Transform.h is included after the class,
// before VisitDepthFirst, whose body calls its members.
class Transform;

class GameObject final : public Object {
public:
    // A new object in the active scene (or the scene being loaded), with a Transform.
    static GameObject* Create(std::string name = "GameObject");
    // A template: lives outside every scene, receives no callbacks, is copied by Instantiate.
    static GameObject* CreateTemplate(std::string name);

    ~GameObject() override;

    Transform* transform() const { return m_Transform; }
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsTemplate() const { return m_IsTemplate; }
    bool IsMarkedForDestroy() const { return m_MarkedForDestroy; }

    Scene scene() const;
    int SceneHandle() const { return m_SceneHandle; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "T must be a component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move: once Attach has received the component, the local pointer is
        // empty.
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // Gives the first match in list order, or null. dynamic_cast also accepts derived types, so
    // asking for a base class finds its subclasses. The result is borrowed, as the object keeps
    // ownership.
    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : m_Components) {
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> result;
        for (const auto& c : m_Components) {
            if (auto* typed = dynamic_cast<T*>(c.get())) result.push_back(typed);
        }
        return result;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        T* found = nullptr;
        // Returning false at the first match ends the whole walk, so found keeps it. Without a
        // match the last assignment leaves null. This object is searched before its children.
        VisitDepthFirst(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> result;
        VisitDepthFirst(includeInactive, [&](const GameObject& go) {
            for (T* c : go.GetComponents<T>()) result.push_back(c);
            // Goes on after a match, so the result lists this object's components first and then
            // each subtree's in visiting order.
            return true;
        });
        return result;
    }

    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const
    {
        for (const GameObject* go = this; go != nullptr; go = go->Parent()) {
            // An inactive object is passed over but does not end the climb, so an active-only
            // search still reaches its ancestors. Templates are accepted whatever their active
            // flag says.
            if (!includeInactive && !go->activeInHierarchy() && !go->m_IsTemplate) continue;
            if (T* c = go->GetComponent<T>()) return c;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const
    {
        std::vector<T*> result;
        for (const GameObject* go = this; go != nullptr; go = go->Parent()) {
            if (!includeInactive && !go->activeInHierarchy() && !go->m_IsTemplate) continue;
            for (T* c : go->GetComponents<T>()) result.push_back(c);
        }
        return result;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
    // Changes whenever a component is added or removed; unique across objects, so a cache of a
    // lookup keyed on it never matches another object or an older list.
    std::uint64_t ComponentsStamp() const { return m_ComponentsStamp; }
    // Its slot in ChangeStamps, held for the object's life.
    std::uint32_t StampSlot() const { return m_StampSlot; }

    // The first active object with this name or tag in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Engine internals.
    GameObject* Parent() const;
    void Attach(std::unique_ptr<Component> component);
    // Re-evaluates activeInHierarchy below this object and runs the callbacks it owes.
    void RefreshActiveState();
    void SetSceneRecursive(int sceneHandle);

private:
    friend class Runtime;
    friend class Transform;
    friend struct detail::Cloner;

    GameObject(std::string name, bool isTemplate);
    // Without a Transform: the caller attaches one.
    static GameObject* CreateBare(std::string name);

    template <class Fn>
    void VisitDepthFirst(bool includeInactive, Fn&& fn) const;

    void ReplaceTransform(std::unique_ptr<Transform> replacement);
    void TouchComponents();

    // What the per-frame passes over thousands of objects read sits together.
    Transform* m_Transform = nullptr;
    std::uint64_t m_ComponentsStamp = 0;
    std::uint32_t m_StampSlot = 0;
    bool m_ActiveSelf = true;
    // Kept as a stored flag, so the searches test one bool per object and need not climb the
    // parents.
    bool m_ActiveInHierarchy = true;
    bool m_IsTemplate = false;
    bool m_MarkedForDestroy = false;
    int m_SceneHandle = -1;
    // Instantiate for components finds the copy of a component by its index here, so a copied
    // object must keep the order of its source.
    std::vector<std::unique_ptr<Component>> m_Components;
    std::size_t m_StoreIndex = 0;
};

} // namespace Engine

#include "engine/core/Transform.h"

namespace Engine {

// Visits an object before its children, and children in index order. Without includeInactive, an
// inactive object hides its whole subtree: if A has children B (inactive, with child C) and D, fn
// sees A and D only. fn returns false to end the walk. The object must have its Transform already,
// as m_Transform is dereferenced unchecked.
template <class Fn>
void GameObject::VisitDepthFirst(bool includeInactive, Fn&& fn) const
{
    if (!includeInactive && !m_IsTemplate && !m_ActiveInHierarchy) return;
    if (!fn(*this)) return;
    // A local struct gives the recursion a function that can call itself. fn travels by reference,
    // so all levels update the same captured state.
    struct Visitor {
        static bool Walk(const Transform& t, bool inactive, Fn& f)
        {
            for (std::size_t i = 0; i < t.childCount(); ++i) {
                const GameObject* child = t.GetChild(i)->gameObject();
                if (!inactive && !child->m_IsTemplate && !child->m_ActiveInHierarchy) continue;
                if (!f(*child)) return false;
                // Passes the stop up through each level; otherwise the outer loops would go on to
                // further siblings after a match.
                if (!Walk(*child->transform(), inactive, f)) return false;
            }
            return true;
        }
    };
    Visitor::Walk(*m_Transform, includeInactive, fn);
}

// These six need the complete GameObject, hence their place after the class. A component without
// an object gets null or an empty list.
template <class T> T* Component::GetComponent() const { return m_GameObject ? m_GameObject->GetComponent<T>() : nullptr; }
template <class T> std::vector<T*> Component::GetComponents() const { return m_GameObject ? m_GameObject->GetComponents<T>() : std::vector<T*>{}; }
template <class T> T* Component::GetComponentInChildren(bool inactive) const { return m_GameObject ? m_GameObject->GetComponentInChildren<T>(inactive) : nullptr; }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inactive) const { return m_GameObject ? m_GameObject->GetComponentsInChildren<T>(inactive) : std::vector<T*>{}; }
template <class T> T* Component::GetComponentInParent(bool inactive) const { return m_GameObject ? m_GameObject->GetComponentInParent<T>(inactive) : nullptr; }
template <class T> std::vector<T*> Component::GetComponentsInParent(bool inactive) const { return m_GameObject ? m_GameObject->GetComponentsInParent<T>(inactive) : std::vector<T*>{}; }

} // namespace Engine
