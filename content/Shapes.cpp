/*
 * Hangs a coloured primitive under an owner. Each call makes a new object, but mesh and material
 * are shared, so changing either through one shape changes the others that use it.
 */
#include "content/Shapes.h"

#include "engine/core/GameObject.h"
#include "engine/math/ColorUtility.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <map>
#include <memory>

namespace Content {

namespace {

// One material per colour, shared by every template that uses it (batches well).
const std::shared_ptr<Engine::Material>& ColourMaterial(const Engine::Color& color)
{
    static std::map<std::string, std::shared_ptr<Engine::Material>> materials;
    // The key holds 8 bits per channel, so nearly equal colours share the first one's material:
    // 0.2 and 0.201 both become 33 in hex.
    const std::string key = Engine::ColorUtility::ToHtmlStringRGBA(color);
    auto& slot = materials[key];
    if (!slot) {
        slot = std::make_shared<Engine::Material>();
        slot->name = "Flat " + key;
        slot->SetColor(color);
    }
    return slot;
}

} // namespace

Engine::GameObject* AddShape(Engine::GameObject* owner, Engine::PrimitiveType type, const Engine::Vector3& size,
                             const Engine::Color& color, const Engine::Vector3& localPosition)
{
    Engine::GameObject* shape = Engine::GameObject::Create("Shape");
    shape->AddComponent<Engine::MeshFilter>()->SetSharedMesh(Engine::Primitives::SharedMesh(type));
    shape->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(ColourMaterial(color));
    // Parented first, so the position and scale below are relative to the owner.
    shape->transform()->SetParent(owner->transform(), false);
    shape->transform()->SetLocalPosition(localPosition);
    shape->transform()->SetLocalScale(size);
    return shape;
}

} // namespace Content
