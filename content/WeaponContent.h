#pragma once

class IItem;
class PlayerEquipment;

namespace Engine {
class GameObject;
}

namespace Content {

// The templates of held items: the bare hands, impact effects, crosshairs, scope overlays,
// projectiles and the weapon attachments screen.
void RegisterWeaponContent();

// Gives a world item template the parts of its held form: rigid body, audio source and the
// handler of its class over the pick-up child 0; guns get their mounts, sight, light and halo.
void AddHeldItemParts(Engine::GameObject* root, const IItem& item);

// Near the test spawn: a pistol, a machete, a bow with arrows, grenades, ammunition, a fuel
// can, a car and a fuel tank.
void AddWeaponProps(float ground);

// The bare hands, their model, the crosshairs and the equip sound of the player's controller.
void SetUpPlayerEquipment(PlayerEquipment& equipment);

} // namespace Content
