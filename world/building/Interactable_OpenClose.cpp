#include "world/building/Interactable_OpenClose.h"

#include "engine/core/Transform.h"

void Interactable_OpenClose::Interact()
{
    isOpen = !isOpen;
    Engine::Vector3 euler = transform()->localEulerAngles();
    euler.y += isOpen ? OpenAngle : -OpenAngle;
    transform()->SetLocalEulerAngles(euler);
}
