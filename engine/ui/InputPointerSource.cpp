#include "engine/ui/InputPointerSource.h"

#include "engine/input/Input.h"

namespace Engine {

void InputPointerSource::GetPointers(std::vector<PointerInput>& out)
{
    out.clear();
    PointerInput mouse;
    mouse.pointerId = -1;
    const Vector3 m = Input::mousePosition();
    mouse.position = Vector2(m.x, m.y);
    mouse.pressed = Input::GetMouseButton(0);
    mouse.scrollDelta = Input::mouseScrollDelta();
    out.push_back(mouse);
    for (const Touch& t : Input::touches()) {
        PointerInput p;
        p.pointerId = t.fingerId;
        p.position = t.position;
        // An ended touch is reported released for the one frame Input still lists it.
        p.pressed = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        out.push_back(p);
    }
}

} // namespace Engine
