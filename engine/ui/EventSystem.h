#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <map>
#include <memory>
#include <vector>

namespace Engine {

class Camera;
class GameObject;

struct RaycastResult {
    Ref<GameObject> gameObject;
    int sortingOrder = 0;   // of the canvas
    int depth = 0;          // drawing index within the canvases; higher is on top
    Vector2 screenPosition;
    bool isValid() const { return gameObject.Get() != nullptr; }
};

class PointerEventData {
public:
    enum class InputButton { Left, Right, Middle };

    int pointerId = -1;   // -1 the mouse, 0.. touches
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    float clickTime = 0.0f;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    // Overlay canvases have no camera: these are null for them.
    Camera* pressEventCamera() const { return nullptr; }
    Camera* enterEventCamera() const { return nullptr; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }

    void Use() { m_Used = true; }
    bool used() const { return m_Used; }
    void Reset() { m_Used = false; }

private:
    bool m_Used = false;
};

// Handler interfaces: a component implements the ones it wants (multiple inheritance).
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IDropHandler { virtual ~IDropHandler() = default; virtual void OnDrop(PointerEventData& e) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };

// Runs a handler on the active, enabled components of an object.
class ExecuteEvents {
public:
    template <class Handler, class Fn>
    static bool Execute(GameObject* target, Fn&& fn);
    // The object itself or the nearest parent that handles the event; runs it there.
    template <class Handler, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* root, Fn&& fn);
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* root);
    template <class Handler>
    static bool CanHandle(GameObject* go);
};

// One pointer as the input back-end sees it this frame. Screen pixels, origin bottom-left.
struct PointerInput {
    int pointerId = -1;
    Vector2 position;
    bool pressed = false;
    Vector2 scrollDelta;
};

class IPointerSource {
public:
    virtual ~IPointerSource() = default;
    // Pointers present this frame; a touch that ended is reported released once or left out.
    virtual void GetPointers(std::vector<PointerInput>& out) = 0;
};

// A pointer source fed by hand: the window (mouse, touches) and tests.
class ManualPointerSource : public IPointerSource {
public:
    void GetPointers(std::vector<PointerInput>& out) override { out = pointers; }
    void Set(int id, const Vector2& position, bool pressed);
    void Remove(int id);
    std::vector<PointerInput> pointers;
};

// Turns pointer input into UI events: enter/exit/down/up/click, drags past a threshold
// (begin/drag/end to the pressed element), drop onto the element under the pointer. Several
// pointers are tracked at once.
class EventSystem : public Behaviour {
    QV_COMPONENT(EventSystem)
public:
    EventSystem() = default;
    EventSystem(const EventSystem& other);
    ~EventSystem() override;

    int pixelDragThreshold = 10;

    // The first enabled event system.
    static EventSystem* current();
    // Where pointers come from (shared by every event system). Null stops pointer events.
    static void SetPointerSource(std::shared_ptr<IPointerSource> source);
    static const std::shared_ptr<IPointerSource>& pointerSource();

    // Graphics under the point, topmost first (lays the canvases out first).
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    static void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results);
    bool IsPointerOverGameObject(int pointerId = -1) const;
    GameObject* currentSelectedGameObject() const { return m_Selected.Get(); }
    void SetSelectedGameObject(GameObject* go) { m_Selected = go; }
    // The state of a tracked pointer, or null.
    const PointerEventData* GetPointerData(int pointerId) const;

    // Reads the pointers and sends the events (called each frame by the UI system).
    void Process();

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

private:
    // Without laying the canvases out first (Process runs right after the layout pass).
    static void RaycastLaidOut(const Vector2& screenPoint, std::vector<RaycastResult>& results);
    void ProcessPointer(PointerEventData& data, const PointerInput& input, bool wasPressed);
    void ReleasePointer(PointerEventData& data, GameObject* current);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void ClearPointers();

    std::map<int, std::unique_ptr<PointerEventData>> m_Pointers;
    std::map<int, bool> m_WasPressed;
    Ref<GameObject> m_Selected;
    bool m_Registered = false;
    bool m_Processing = false;
    bool m_ClearPending = false;
};

} // namespace Engine

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

template <class Handler, class Fn>
bool ExecuteEvents::Execute(GameObject* target, Fn&& fn)
{
    if (!target || !target->activeInHierarchy()) return false;
    // Handlers may add or remove components: work on a snapshot of handles.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->Components()) {
        if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
    }
    for (const auto& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Runtime::Invoke(c, "UI event", [&] { fn(*dynamic_cast<Handler*>(c)); });
    }
    return !handlers.empty();
}

template <class Handler>
bool ExecuteEvents::CanHandle(GameObject* go)
{
    if (!go || !go->activeInHierarchy()) return false;
    for (const auto& c : go->Components()) {
        if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return true;
    }
    return false;
}

template <class Handler>
GameObject* ExecuteEvents::GetEventHandler(GameObject* root)
{
    for (GameObject* go = root; go; go = go->Parent()) {
        if (CanHandle<Handler>(go)) return go;
    }
    return nullptr;
}

template <class Handler, class Fn>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, Fn&& fn)
{
    GameObject* handler = GetEventHandler<Handler>(root);
    if (handler) Execute<Handler>(handler, std::forward<Fn>(fn));
    return handler;
}

} // namespace Engine
