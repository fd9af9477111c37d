/*
 * Builds objects, keeps their components and active flags, and copies whole trees. New objects are
 * handed to Runtime, which owns them, and components come in through Attach, which links them
 * before any callback runs. Two flags drive activity: an object's own, and the one for the
 * hierarchy, worked out from the parent downwards; Lifecycle turns changes of the second into
 * Awake, OnEnable and OnDisable. Instantiate holds those callbacks back until the copied tree is
 * complete, its handles re-pointed and its flags set.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ChangeStamps.h"
#include "engine/core/CloneContext.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

#include <typeinfo>

namespace Engine {

namespace detail {
// Set while a template builder runs, so objects it creates are templates too.
int g_TemplateBuildDepth = 0;
// Set while Instantiate copies a tree: lifecycle runs once the whole copy exists.
int g_SuppressLifecycle = 0;
} // namespace detail

// Awake needs only an active object, so a disabled behaviour is awoken too; its OnEnable waits
// until SetEnabled(true) brings it here again.
void detail::Lifecycle::Activate(Component* c)
{
    GameObject* go = c->gameObject();
    if (go == nullptr || go->IsTemplate() || !go->activeInHierarchy() || c->m_MarkedForDestroy) return;
    if (!c->m_Awoken) {
        // Set before the call, so an Awake that switches its own object off and on doesn't run a
        // second time.
        c->m_Awoken = true;
        Runtime::Invoke(c, "Awake", [c] { c->Awake(); });
    }
    // Awake may have switched things off again.
    if (!c->m_EnableCalled && c->isActiveAndEnabled() && c->gameObject() == go) {
        // Set before the call, so when OnEnable disables its own component, Deactivate sees that
        // OnDisable is owed and runs it.
        c->m_EnableCalled = true;
        Runtime::Invoke(c, "OnEnable", [c] { c->OnEnable(); });
    }
}

void detail::Lifecycle::Deactivate(Component* c)
{
    // OnDisable is paired with OnEnable: a component that was never enabled, or was already
    // switched off, gets no call.
    if (!c->m_EnableCalled) return;
    c->m_EnableCalled = false;
    Runtime::Invoke(c, "OnDisable", [c] { c->OnDisable(); });
}

GameObject::GameObject(std::string objectName, bool isTemplate)
    : Object(std::move(objectName)), m_StampSlot(ChangeStamps::Acquire()), m_IsTemplate(isTemplate)
{
}

GameObject::~GameObject()
{
    // Components go first, children were freed by the runtime before.
    m_Transform = nullptr;
    // With m_Transform already null, a component that asks for its transform while being destroyed
    // gets null, not a freed pointer. The slot is released afterwards because the components still
    // carry its number.
    m_Components.clear();
    ChangeStamps::Release(m_StampSlot);
}

GameObject* GameObject::CreateBare(std::string name)
{
    // The build depth alone decides this, so a copy of a template is a live object unless it is
    // made while a template is being built.
    const bool asTemplate = detail::g_TemplateBuildDepth > 0;
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), asTemplate));
    GameObject* go = owned.get();
    go->m_SceneHandle = asTemplate ? -1 : SceneManager::TargetSceneHandle();
    Runtime::Register(go, std::move(owned));
    return go;
}

GameObject* GameObject::Create(std::string name)
{
    GameObject* go = CreateBare(std::move(name));
    // A bare object has no transform, yet the tree walks here follow m_Transform unchecked, so it
    // must get one before it is used.
    go->AddComponent<Transform>();
    return go;
}

GameObject* GameObject::CreateTemplate(std::string name)
{
    // A count, not a flag, so a template created while another is being built doesn't end the
    // outer build.
    ++detail::g_TemplateBuildDepth;
    GameObject* go = Create(std::move(name));
    --detail::g_TemplateBuildDepth;
    return go;
}

GameObject* GameObject::Parent() const
{
    Transform* p = m_Transform ? m_Transform->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

Scene GameObject::scene() const
{
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        Scene s = SceneManager::GetSceneAt(i);
        if (s.handle == m_SceneHandle) return s;
    }
    Scene ddol = SceneManager::DontDestroyOnLoadScene();
    if (ddol.handle == m_SceneHandle) return ddol;
    return {};
}

void GameObject::SetSceneRecursive(int sceneHandle)
{
    if (m_IsTemplate) return;
    m_SceneHandle = sceneHandle;
    for (Transform* child : m_Transform->Children()) child->gameObject()->SetSceneRecursive(sceneHandle);
}

void GameObject::TouchComponents()
{
    static std::uint64_t stamps = 0;
    // The counter is shared by all objects, so a stamp value is never given out twice, even to
    // different objects.
    m_ComponentsStamp = ++stamps;
    ChangeStamps::BumpShape(m_StampSlot);
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    // These links come before activation, because Awake may already ask for the object, its
    // transform or its other components.
    raw->m_GameObject = this;
    raw->m_StampSlot = m_StampSlot;
    raw->m_CreatedFrame = Time::frameCount();
    if (auto* asTransform = dynamic_cast<Transform*>(raw)) {
        // Ownership passes to a Transform pointer; without the release both pointers would delete
        // the same component.
        component.release();
        ReplaceTransform(std::unique_ptr<Transform>(asTransform));
    } else {
        m_Components.push_back(std::move(component));
    }
    TouchComponents();
    Runtime::RegisterComponent(raw);
    // Comes last, since the callbacks may look up this component or add more. During Instantiate
    // the call is held back and made for the whole tree later.
    if (!m_IsTemplate && detail::g_SuppressLifecycle == 0) detail::Lifecycle::Activate(raw);
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement)
{
    Transform* old = m_Transform;
    Transform* fresh = replacement.get();
    if (old != nullptr) {
        // Keep the place in the hierarchy and the local pose.
        fresh->m_LocalPosition = old->m_LocalPosition;
        fresh->m_LocalRotation = old->m_LocalRotation;
        fresh->m_LocalScale = old->m_LocalScale;
        Transform* parent = old->m_Parent;
        // Read before detaching, which loses the place: in a parent's list A, old, C the index is
        // 1, and the replacement goes back in at 1, between A and C.
        const int sibling = old->GetSiblingIndex();
        auto children = old->Children();
        old->DetachFromParent();
        for (Transform* child : children) {
            child->m_Parent = fresh;
        }
        fresh->m_Children = std::move(children);
        // The old transform is destroyed by the assignment to m_Components[0] below, so it must
        // have let go of its parent and children by then.
        old->m_Children.clear();
        if (parent) parent->AttachChild(fresh, static_cast<std::size_t>(sibling));
        // The transform stays at index 0; CloneTree relies on this when it starts copying the
        // other components at 1.
        m_Components[0] = std::move(replacement);
    } else {
        m_Components.insert(m_Components.begin(), std::move(replacement));
    }
    m_Transform = fresh;
    fresh->MarkDirty();
}

namespace {

// Lists only objects whose hierarchy flag changes, parents before children. If a root is switched
// on with child A on and child B off, the list holds the root and A; B and everything below it
// stay inactive and are left out.
void CollectActivation(GameObject* go, bool parentActive, std::vector<std::pair<GameObject*, bool>>& changed)
{
    const bool now = parentActive && go->activeSelf();
    if (now != go->activeInHierarchy()) changed.emplace_back(go, now);
    for (Transform* child : go->transform()->Children()) CollectActivation(child->gameObject(), now, changed);
}

} // namespace

void GameObject::RefreshActiveState()
{
    GameObject* parent = Parent();
    const bool parentActive = parent ? parent->m_ActiveInHierarchy : true;
    std::vector<std::pair<GameObject*, bool>> changed;
    CollectActivation(this, parentActive, changed);
    // All flags first, so callbacks see the final state of the whole tree.
    for (auto& [go, now] : changed) go->m_ActiveInHierarchy = now;
    if (m_IsTemplate) return;
    for (auto& [go, now] : changed) {
        if (go->m_ActiveInHierarchy != now) continue;  // changed again by a callback
        // Index loops: callbacks may add components.
        for (std::size_t i = 0; i < go->m_Components.size(); ++i) {
            Component* c = go->m_Components[i].get();
            if (now) {
                detail::Lifecycle::Activate(c);
            } else {
                // Routines end before OnDisable runs. This happens only when the object goes
                // inactive; SetEnabled(false) makes no such call.
                if (c->m_IsBehaviour) static_cast<Behaviour*>(c)->StopAllCoroutines();
                detail::Lifecycle::Deactivate(c);
            }
        }
    }
}

void GameObject::SetActive(bool value)
{
    if (m_ActiveSelf == value) return;
    m_ActiveSelf = value;
    // Under an inactive parent the hierarchy flag stays false, so nothing is listed and no
    // callback runs; the new value counts once the parent is switched on.
    RefreshActiveState();
}

// Inactive objects and templates are skipped, and with several of the same name the first in the
// runtime's order wins.
GameObject* GameObject::Find(std::string_view objectName)
{
    for (GameObject* go : Runtime::AllObjects()) {
        if (!go->m_IsTemplate && go->m_ActiveInHierarchy && go->name == objectName) return go;
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t)
{
    for (GameObject* go : Runtime::AllObjects()) {
        if (!go->m_IsTemplate && go->m_ActiveInHierarchy && go->tag == t) return go;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t)
{
    std::vector<GameObject*> result;
    for (GameObject* go : Runtime::AllObjects()) {
        if (!go->m_IsTemplate && go->m_ActiveInHierarchy && go->tag == t) result.push_back(go);
    }
    return result;
}

// ---- Instantiate ----

namespace detail {

struct Cloner {
    static GameObject* Instantiate(const GameObject* original, const InstantiateParams& params);
    static GameObject* CloneTree(const GameObject* src, Transform* parentClone, CloneContext& ctx,
                                 std::vector<GameObject*>& made);
};

GameObject* Cloner::Instantiate(const GameObject* original, const InstantiateParams& params)
{
    if (original == nullptr) {
        Log::Error("Instantiate: the object to copy is null");
        return nullptr;
    }
    std::vector<GameObject*> made;
    GameObject* root = nullptr;
    {
        // The context must be current while components are copied, as that is when their handles
        // are tracked. Apply waits for the whole tree because a handle on the root may point at a
        // child copied later. The scope closes before any Awake, so handles made in callbacks
        // aren't tracked here.
        CloneContext ctx;
        ++g_SuppressLifecycle;
        root = CloneTree(original, nullptr, ctx, made);
        --g_SuppressLifecycle;
        ctx.Apply();
    }
    // Only the root is renamed, and the suffix adds up: a copy of "Lamp(Clone)" is called
    // "Lamp(Clone)(Clone)".
    root->name = original->name + "(Clone)";

    Transform* t = root->transform();
    const Transform* srcT = original->transform();
    // The copy has no parent yet, so its local values are its world values.
    if (srcT->parent() != nullptr) {
        // A copy of a child starts at the original's world pose.
        t->SetLocalPosition(srcT->position());
        t->SetLocalRotation(srcT->rotation());
        t->SetLocalScale(srcT->lossyScale());
    }
    if (params.parent != nullptr) {
        // A given position or rotation also asks for the world pose to be kept, so the one left
        // out isn't reinterpreted relative to the new parent.
        const bool keepWorld = params.worldPositionStays || params.position || params.rotation;
        t->SetParentInternal(params.parent, keepWorld, false);
    }
    if (params.position) t->SetPosition(*params.position);
    if (params.rotation) t->SetRotation(*params.rotation);

    // Flags for the whole tree first, then Awake/OnEnable in tree order.
    GameObject* parentGo = params.parent ? params.parent->gameObject() : nullptr;
    // The list runs parents first, so a parent's flag is final when its children read it.
    for (GameObject* go : made) {
        GameObject* p = go->Parent();
        const bool parentActive = p ? p->activeInHierarchy() : (parentGo ? parentGo->activeInHierarchy() : true);
        go->m_ActiveInHierarchy = parentActive && go->activeSelf();
    }
    if (!root->IsTemplate()) {
        for (GameObject* go : made) {
            // Checked at each object's turn, because an earlier Awake may have switched this one
            // off.
            if (!go->activeInHierarchy()) continue;
            for (std::size_t i = 0; i < go->Components().size(); ++i) {
                Lifecycle::Activate(go->Components()[i].get());
            }
        }
    }
    return root;
}

GameObject* Cloner::CloneTree(const GameObject* src, Transform* parentClone, CloneContext& ctx,
                              std::vector<GameObject*>& made)
{
    GameObject* dst = GameObject::CreateBare(src->name);
    dst->tag = src->tag;
    dst->layer = src->layer;
    made.push_back(dst);
    ctx.Map(*src, *dst);

    // The transform may be a subclass (a UI rectangle): copy it with its own class.
    auto transformCopy = src->transform()->CloneComponent();
    // A subclass without its own QV_COMPONENT inherits its base's CloneComponent and yields a base
    // copy; comparing the types catches that. A plain Transform then steps in, since the object
    // can't do without one.
    if (!transformCopy || typeid(*transformCopy) != typeid(*src->transform())) {
        Log::Error("Instantiate: the transform of '" + src->name + "' cannot be copied with its class");
        transformCopy = std::make_unique<Transform>(*src->transform());
    }
    ctx.Map(*src->transform(), *transformCopy);
    // Attached without lifecycle; it runs once the whole tree exists.
    dst->Attach(std::move(transformCopy));

    for (std::size_t i = 1; i < src->Components().size(); ++i) {
        const Component* c = src->Components()[i].get();
        auto copy = c->CloneComponent();
        if (!copy || typeid(*copy) != typeid(*c)) {
            Log::Error(std::string("Instantiate: component ") + typeid(*c).name() + " on '" + src->name
                       + "' cannot be copied (missing QV_COMPONENT)");
            // The skipped component isn't in the map, so copied handles to it go on pointing at
            // the original.
            continue;
        }
        ctx.Map(*c, *copy);
        dst->Attach(std::move(copy));
    }
    // The copied local pose already fits the copied parent, so no world pose is kept.
    if (parentClone != nullptr) dst->transform()->SetParentInternal(parentClone, false, false);
    // Children are copied inactive-agnostic; active flags are applied by the caller.
    dst->m_ActiveSelf = src->activeSelf();
    for (Transform* child : src->transform()->Children()) {
        CloneTree(child->gameObject(), dst->transform(), ctx, made);
    }
    return dst;
}

} // namespace detail

GameObject* Instantiate(const GameObject* original, const InstantiateParams& params)
{
    return detail::Cloner::Instantiate(original, params);
}

GameObject* Instantiate(const GameObject* original) { return Instantiate(original, InstantiateParams{}); }

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation)
{
    InstantiateParams p;
    p.position = position;
    p.rotation = rotation;
    return Instantiate(original, p);
}

// The pose is in world space even with a parent, as it is applied after parenting.
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent)
{
    InstantiateParams p;
    p.position = position;
    p.rotation = rotation;
    p.parent = parent;
    return Instantiate(original, p);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays)
{
    InstantiateParams p;
    p.parent = parent;
    p.worldPositionStays = worldPositionStays;
    return Instantiate(original, p);
}

void Destroy(GameObject* object, float delaySeconds)
{
    if (object == nullptr) return;
    Runtime::QueueDestroy(object, delaySeconds);
}

void Destroy(Component* component, float delaySeconds)
{
    if (component == nullptr) return;
    Runtime::QueueDestroy(component, delaySeconds);
}

void DontDestroyOnLoad(GameObject* object)
{
    if (object == nullptr || object->IsTemplate()) return;
    // The whole tree moves, even when a child is passed in, so parent and children stay in one
    // scene.
    GameObject* root = object->transform()->root()->gameObject();
    root->SetSceneRecursive(SceneManager::DontDestroyOnLoadScene().handle);
}

} // namespace Engine
