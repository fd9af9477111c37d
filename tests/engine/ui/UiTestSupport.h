/*
 * Shared base for UI tests: it sets up a screen, an event system with a hand-driven pointer source
 * and one canvas, then offers helpers to build boxes and move pointers. A test places boxes, calls
 * Pointer to advance input by a frame, and reads what happened with Take. The recorders on the
 * boxes and the fixture share one event list, so entries from different objects appear in the
 * order they were received.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace UiTests {

// Writes every event it receives as "object:event" into a shared list.
class Recorder : public Engine::MonoBehaviour,
                 public Engine::IPointerEnterHandler,
                 public Engine::IPointerExitHandler,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IPointerClickHandler,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IEndDragHandler,
                 public Engine::IDropHandler {
    QV_COMPONENT(Recorder)
public:
    // The default argument also makes the type default-constructible, but Note dereferences the
    // list, so a log must be set before an event arrives.
    explicit Recorder(std::shared_ptr<std::vector<std::string>> log = nullptr) : events(std::move(log)) {}
    // Copies the shared pointer, so a copied recorder writes to the same list as its source.
    Recorder(const Recorder& other) = default;
    std::shared_ptr<std::vector<std::string>> events;
    void Note(const char* what) { events->push_back(gameObject()->name + ":" + what); }
    void OnPointerEnter(Engine::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(Engine::PointerEventData&) override { Note("exit"); }
    void OnPointerDown(Engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(Engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(Engine::PointerEventData&) override { Note("click"); }
    void OnBeginDrag(Engine::PointerEventData&) override { Note("begindrag"); }
    void OnDrag(Engine::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(Engine::PointerEventData&) override { Note("enddrag"); }
    void OnDrop(Engine::PointerEventData&) override { Note("drop"); }
};

class UiFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Engine::Screen::Reset(800, 600);
        Engine::UISystem::Install();
        pointers = std::make_shared<Engine::ManualPointerSource>();
        Engine::EventSystem::SetPointerSource(pointers);
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        // Must exist before Box is called, because each recorder takes its own reference to the
        // list when it is added.
        events = std::make_shared<std::vector<std::string>>();
        canvas = MakeCanvas("Canvas", 0);
    }
    void TearDown() override
    {
        // The source is detached before the engine is torn down, and the screen size is put back
        // last because it is global and would carry over into later tests.
        Engine::EventSystem::SetPointerSource(nullptr);
        EngineFixture::TearDown();
        Engine::Screen::Reset(1280, 720);
    }

    Engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder)
    {
        auto* go = Engine::GameObject::Create(name);
        auto* c = go->AddComponent<Engine::Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    // A box anchored at the parent's centre with an image.
    Engine::RectTransform* Box(const std::string& name, Engine::Transform* parent, Engine::Vector2 position,
                               Engine::Vector2 size, bool record = true)
    {
        auto* go = Engine::GameObject::Create(name);
        auto* rt = go->AddComponent<Engine::RectTransform>();
        rt->SetParent(parent, false);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        go->AddComponent<Engine::Image>();
        // Pass record = false for boxes whose events would only clutter the list.
        if (record) go->AddComponent<Recorder>(events);
        return rt;
    }

    // Sets one pointer's state and runs one frame, so a press and its release need two calls.
    // Different ids let a test hold several pointers at once.
    void Pointer(Engine::Vector2 at, bool pressed, int id = -1)
    {
        pointers->Set(id, at, pressed);
        Frames(1);
    }

    // Returns the events since the last call. The list is copied and then emptied in place, since
    // the recorders hold this same vector and replacing it would cut them off.
    std::vector<std::string> Take()
    {
        auto out = *events;
        events->clear();
        return out;
    }

    std::shared_ptr<Engine::ManualPointerSource> pointers;
    std::shared_ptr<std::vector<std::string>> events;
    Engine::Canvas* canvas = nullptr;
};

} // namespace UiTests
