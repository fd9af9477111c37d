/*
 * Turns the pointers reported by one shared source into handler calls on UI objects. Process
 * drives it: pointers that vanished are released and dropped first, then the reported ones go
 * through ProcessPointer, which raycasts and sends press or release, hover, drag and scroll events
 * in that order. State kept between frames sits in two maps keyed by pointer id: the event data,
 * and whether the pointer was down last time. Handlers run in the middle of this and may disable
 * the system, so clearing the maps is postponed while Process is running.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/RectMask2D.h"

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<EventSystem*>& Registry()
{
    // A function-local static exists from its first use, so registration does not depend on the
    // order of static initialisation.
    static std::vector<EventSystem*> all;
    return all;
}
std::shared_ptr<IPointerSource>& Source()
{
    static std::shared_ptr<IPointerSource> source;
    return source;
}
constexpr float kDoubleClickTime = 0.3f;

std::vector<GameObject*> Chain(GameObject* go)
{
    std::vector<GameObject*> chain;
    for (GameObject* g = go; g; g = g->Parent()) chain.push_back(g);
    return chain;
}
} // namespace

void ManualPointerSource::Set(int id, const Vector2& position, bool pressed)
{
    // An existing entry keeps its scrollDelta; an unknown id is appended with a default one.
    for (PointerInput& p : pointers) {
        if (p.pointerId == id) {
            p.position = position;
            p.pressed = pressed;
            return;
        }
    }
    pointers.push_back({id, position, pressed, {}});
}

void ManualPointerSource::Remove(int id)
{
    std::erase_if(pointers, [id](const PointerInput& p) { return p.pointerId == id; });
}

// Only the setting is copied. Pointer state, selection and registration start fresh, so the copy
// joins the registry in its own Awake.
EventSystem::EventSystem(const EventSystem& other) : Behaviour(other), pixelDragThreshold(other.pixelDragThreshold) {}

EventSystem::~EventSystem()
{
    // Covers destruction without a preceding OnDestroy, which would leave a dangling pointer in
    // the registry.
    if (m_Registered) std::erase(Registry(), this);
}

void EventSystem::Awake()
{
    if (!m_Registered) {
        Registry().push_back(this);
        m_Registered = true;
    }
}

void EventSystem::OnDestroy()
{
    if (m_Registered) {
        std::erase(Registry(), this);
        m_Registered = false;
    }
}

void EventSystem::OnDisable()
{
    // A handler may switch the system off while its pointer data is in use.
    if (m_Processing) m_ClearPending = true;
    else ClearPointers();
}

void EventSystem::ClearPointers()
{
    m_Pointers.clear();
    m_WasPressed.clear();
}

EventSystem* EventSystem::current()
{
    // Registration order decides: the system that woke first wins while it is enabled.
    for (EventSystem* e : Registry()) {
        if (e->isActiveAndEnabled()) return e;
    }
    return nullptr;
}

void EventSystem::SetPointerSource(std::shared_ptr<IPointerSource> source) { Source() = std::move(source); }
const std::shared_ptr<IPointerSource>& EventSystem::pointerSource() { return Source(); }

void EventSystem::RaycastAll(const Vector2& point, std::vector<RaycastResult>& results)
{
    UISystem::UpdateLayout(Screen::width(), Screen::height());
    RaycastLaidOut(point, results);
}

void EventSystem::RaycastLaidOut(const Vector2& point, std::vector<RaycastResult>& results)
{
    results.clear();
    std::vector<UISystem::DrawnGraphic> graphics;
    UISystem::CollectGraphics(graphics);
    for (const auto& g : graphics) {
        if (!g.graphic->raycastTarget || !g.blocksRaycasts) continue;
        if (!g.graphic->Raycast(point, nullptr)) continue;
        if (!RectMask2D::Passes(g.graphic->gameObject(), point)) continue;
        RaycastResult r;
        r.gameObject = g.graphic->gameObject();
        r.sortingOrder = g.sortingOrder;
        r.depth = g.depth;
        r.screenPosition = point;
        results.push_back(r);
    }
    // Drawing order is already by canvas order then depth: the last drawn is on top.
    std::reverse(results.begin(), results.end());
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const
{
    RaycastAll(data.position, results);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const
{
    auto it = m_Pointers.find(pointerId);
    return it != m_Pointers.end() && it->second->pointerEnter.Get() != nullptr;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const
{
    auto it = m_Pointers.find(pointerId);
    return it == m_Pointers.end() ? nullptr : it->second.get();
}

// Compares the parent chains of the old and new objects and notifies only the parts that differ.
// Moving from a button to a label in the same panel exits the button, stops at the panel, then
// enters the label; the panel hears nothing.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter)
{
    GameObject* old = data.pointerEnter.Get();
    if (old == newEnter) return;
    const auto oldChain = Chain(old);
    const auto newChain = Chain(newEnter);
    auto contains = [](const std::vector<GameObject*>& v, GameObject* g) { return std::find(v.begin(), v.end(), g) != v.end(); };
    for (GameObject* g : oldChain) {
        if (contains(newChain, g)) break;
        ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        // Handles whose object no longer exists are dropped along with the one being left.
        std::erase_if(data.hovered, [g](const Ref<GameObject>& r) { return r.Get() == g || !r; });
    }
    // Changed between the two passes, so exit handlers still see the old object and enter handlers
    // the new one.
    data.pointerEnter = newEnter;
    // Enter from the outermost new object inwards, stopping at the shared part of the chains.
    std::vector<GameObject*> entering;
    for (GameObject* g : newChain) {
        if (contains(oldChain, g)) break;
        entering.push_back(g);
    }
    for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
        data.hovered.emplace_back(*it);
        ExecuteEvents::Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

// Sends up, click, drop and end-drag in that order. The press fields are cleared before OnEndDrag,
// while dragging and pointerDrag stay set until it returns.
void EventSystem::ReleasePointer(PointerEventData& data, GameObject* current)
{
    if (GameObject* press = data.pointerPress.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    // A click needs the nearest click handler under the pointer to be the object that took the
    // press, so pressing a button's label and releasing on its icon still clicks the button.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    if (data.pointerPress.Get() && data.pointerPress.Get() == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.pointerDrag.Get() && data.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    // Looked up again because an up, click or drop handler may have destroyed the dragged object.
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.dragging = false;
    data.pointerDrag = nullptr;
}

void EventSystem::ProcessPointer(PointerEventData& data, const PointerInput& input, bool wasPressed)
{
    data.Reset();
    // Must come before position is overwritten, since the old position is the previous frame's.
    data.delta = input.position - data.position;
    data.position = input.position;
    data.scrollDelta = input.scrollDelta;

    std::vector<RaycastResult> hits;
    RaycastLaidOut(data.position, hits);
    // RaycastLaidOut puts the topmost hit first; with no hit, an empty result makes current null.
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* current = data.pointerCurrentRaycast.gameObject.Get();

    const bool pressedNow = input.pressed && !wasPressed;
    const bool releasedNow = !input.pressed && wasPressed;

    if (pressedNow) {
        data.eligibleForClick = true;
        // The jump to the press position does not count as movement.
        data.delta = Vector2::zero();
        data.dragging = false;
        // Restored on each press before any handler runs, so a handler that turns it off affects
        // this press only.
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Hover is updated ahead of the press so that enter arrives before down.
        HandleEnterExit(data, current);

        GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // With no down handler in the chain, the click handler becomes the pressed object;
        // otherwise ReleasePointer would have nothing to match for the click.
        if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
        const float now = Time::unscaledTime();
        // The window runs from the previous press. Presses on one object at 1.00 s and 1.25 s
        // count 1 and 2; another at 1.60 s is 0.35 s later and starts again at 1.
        if (pressed && pressed == data.lastPress.Get() && now - data.clickTime < kDoubleClickTime) ++data.clickCount;
        else data.clickCount = 1;
        data.clickTime = now;
        data.pointerPress = pressed;
        data.rawPointerPress = current;
        if (pressed) data.lastPress = pressed;

        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
        if (GameObject* drag = data.pointerDrag.Get()) {
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
        }
    }
    // Runs before the hover update, so release handlers still see the earlier pointerEnter.
    if (releasedNow) ReleasePointer(data, current);

    // Hover (the mouse, or a touch while it is down).
    if (input.pressed || data.pointerId < 0) HandleEnterExit(data, current);
    else HandleEnterExit(data, nullptr);

    // Drag.
    if (input.pressed && data.pointerDrag.Get()) {
        if (!data.dragging) {
            // Squared lengths are compared, which avoids a square root. With a threshold of 10, a
            // move of (6, 8) gives 36 + 64 = 100 and just starts the drag.
            const bool past = !data.useDragThreshold ||
                              (data.position - data.pressPosition).sqrMagnitude() >=
                                  static_cast<float>(pixelDragThreshold * pixelDragThreshold);
            // The second test matters for a threshold of 0, where the drag still waits for the
            // pointer to leave the press position. With the threshold switched off, it may begin
            // in the press frame itself.
            if (past && (data.position != data.pressPosition || !data.useDragThreshold)) {
                ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
                data.dragging = true;
            }
        }
        if (data.dragging && data.pointerDrag.Get()) {
            // When another object than the pressed one is dragged, such as a scroll area around a
            // button, the pressed one gets its up event now and loses its click.
            if (data.pointerPress.Get() && data.pointerPress.Get() != data.pointerDrag.Get()) {
                ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                data.eligibleForClick = false;
                data.pointerPress = nullptr;
                data.rawPointerPress = nullptr;
            }
            // A held but motionless pointer sends no OnDrag. The press frame is let through
            // because its delta was zeroed above.
            if (data.IsPointerMoving() || pressedNow) {
                ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
            }
        }
    }

    if (input.scrollDelta.sqrMagnitude() > 0.0f) {
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(current, [&](IScrollHandler& h) { h.OnScroll(data); });
    }
}

void EventSystem::Process()
{
    // Carries out a clear that OnDisable postponed during an earlier run.
    if (m_ClearPending) {
        m_ClearPending = false;
        ClearPointers();
    }
    m_Processing = true;
    // The destructor resets the flag on every way out, including the early return in the loop
    // below.
    struct Done {
        EventSystem* self;
        ~Done() { self->m_Processing = false; }
    } done{this};
    const auto& source = Source();
    std::vector<PointerInput> inputs;
    // With no source the list stays empty, so the next loop releases and forgets every tracked
    // pointer.
    if (source) source->GetPointers(inputs);

    // Pointers that went away: release what they held and leave what they hovered.
    for (auto it = m_Pointers.begin(); it != m_Pointers.end();) {
        const int id = it->first;
        const bool present = std::any_of(inputs.begin(), inputs.end(), [id](const PointerInput& p) { return p.pointerId == id; });
        if (present) {
            ++it;
            continue;
        }
        PointerEventData& data = *it->second;
        // A vanished pointer has no new position to raycast, so the object it last hovered stands
        // in as the release target.
        if (m_WasPressed[id]) ReleasePointer(data, data.pointerEnter.Get());
        HandleEnterExit(data, nullptr);
        m_WasPressed.erase(id);
        it = m_Pointers.erase(it);
    }

    for (const PointerInput& input : inputs) {
        auto& slot = m_Pointers[input.pointerId];
        if (!slot) {
            slot = std::make_unique<PointerEventData>();
            slot->pointerId = input.pointerId;
            // Starting at the reported position makes the first delta zero.
            slot->position = input.position;
        }
        // An id not seen before reads as false, so a pointer that first appears already down
        // counts as a new press.
        const bool was = m_WasPressed[input.pointerId];
        ProcessPointer(*slot, input, was);
        m_WasPressed[input.pointerId] = input.pressed;
        // The remaining pointers are skipped, and the maps are left for the next Process to clear,
        // as this loop's slot still refers into them.
        if (!isActiveAndEnabled() || m_ClearPending) return;   // a handler switched the event system off
    }
}

} // namespace Engine
