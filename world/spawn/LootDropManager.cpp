#include "world/spawn/LootDropManager.h"

#include "core/common/Debugging.h"
#include "core/data/CatalogueTables.h"
#include "core/data/ItemDatabase.h"
#include "core/data/ItemSpawnDatabase.h"
#include "core/utilities/TipOver.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "world/spawn/ItemsDescription.h"

#include <cmath>
#include <exception>

Engine::Ref<LootDropManager> LootDropManager::Instance;

using Global::Debugging;

void LootDropManager::Awake()
{
    // The newest one takes over, so the one of the scene now loaded is used.
    Instance = this;
}

void LootDropManager::Start()
{
    ItemDatabase* database = CatalogueTables::FindItemDatabase(*this);
    if (database == nullptr) return;
    itemDatabase = database;
    if (!ItemPrefabs.empty()) {
        Engine::Log::Info("[Items already added in Database]");
        return;
    }
    for (const auto& item : database->items) ItemPrefabs.emplace_back(item ? item->itemPrefab.Get() : nullptr);
}

namespace {

// The component on the first child that carries the record; none when the object has no place for it.
ItemsDescription* RecordHolder(const Engine::GameObject& object)
{
    const Engine::Transform* root = object.transform();
    if (root == nullptr || root->childCount() == 0) return nullptr;
    return root->GetChild(0)->gameObject()->GetComponent<ItemsDescription>();
}

Engine::BoxCollider* FirstChildBox(const Engine::GameObject& object)
{
    const Engine::Transform* root = object.transform();
    if (root == nullptr || root->childCount() == 0) return nullptr;
    return root->GetChild(0)->gameObject()->GetComponent<Engine::BoxCollider>();
}

} // namespace

void LootDropManager::TipOverItem(Engine::GameObject& object)
{
    // From the unturned box, so turning an item twice gives the same pose.
    if (const Engine::BoxCollider* box = FirstChildBox(object)) {
        const Engine::Vector3 scale = box->transform()->lossyScale();
        const Engine::Vector3 size = box->size();
        object.transform()->SetEulerAngles(TipOver::CalculateTipOverRotation(
            {std::abs(size.x * scale.x), std::abs(size.y * scale.y), std::abs(size.z * scale.z)}));
    }
}

namespace {

// How far above a drop point the ground is looked for when the point lies just under it.
constexpr float kSnapLookAbove = 2.0f;
// A surface met from below and from above within this is one thin surface (the terrain).
constexpr float kSnapSameSurface = 0.01f;
// How deep under the terrain a loose item sinks before it is brought back.
constexpr float kSunkUnderTerrain = 0.5f;

} // namespace

bool LootDropManager::SnapToGround(Engine::GameObject& object, const Engine::Vector3& pos)
{
    Engine::BoxCollider* box = FirstChildBox(object);
    if (box == nullptr) return false;
    Engine::Transform* root = object.transform();
    const float childHeight = root->GetChild(0)->localPosition().y;
    // The item's own colliders and any trigger volume would hold it in the air.
    std::vector<const Engine::Collider*> own;
    for (const Engine::Collider* c : object.GetComponentsInChildren<Engine::Collider>(true)) own.push_back(c);
    const auto cast = [&](const Engine::Vector3& from, const Engine::Vector3& way, Engine::RaycastHit& found,
                          float distance) {
        return Engine::Physics::RaycastSkipping(from, way, found, own, distance, Engine::Physics::DefaultRaycastLayers,
                                                Engine::QueryTriggerInteraction::Ignore);
    };
    const Engine::Vector3 above = pos + Engine::Vector3(0.0f, kSnapLookAbove, 0.0f);
    Engine::RaycastHit hit;
    Engine::RaycastHit upper;
    if (!cast(pos, Engine::Vector3::down(), hit, Engine::Mathf::Infinity)) {
        // A drop point just under a slope finds the ground from a little higher up.
        if (!cast(above, Engine::Vector3::down(), hit, Engine::Mathf::Infinity)) {
            root->SetPosition(pos);
            return true;
        }
    } else if (cast(above, Engine::Vector3::down(), upper, kSnapLookAbove) && upper.point.y > pos.y) {
        // The first ray missed the ground the drop point lies just under and met whatever is far
        // below. The surface above is that ground only when, looking up, the drop point meets
        // that same surface from below: not a ceiling's or a table's underside, not the inside
        // of a crate.
        Engine::RaycastHit over;
        const float rise = upper.point.y - pos.y;
        if (cast(pos, Engine::Vector3::up(), over, rise + kSnapSameSurface) && over.collider.Get() == upper.collider.Get() &&
            std::abs(over.point.y - upper.point.y) <= kSnapSameSurface)
            hit = upper;
    }
    const Engine::Vector3 size = box->size();
    const Engine::Vector3 centre = box->center();
    root->SetPosition({hit.point.x, hit.point.y + size.y * 0.5f - centre.y - childHeight, hit.point.z});
    return true;
}

const Engine::TerrainCollider* LootDropManager::Terrain()
{
    if (const Engine::TerrainCollider* terrain = m_Terrain.Get()) return terrain;
    // A scene without terrain is looked through again now and then, not every frame.
    if (Engine::Time::frameCount() < m_NextTerrainLook) return nullptr;
    m_NextTerrainLook = Engine::Time::frameCount() + 60;
    if (Engine::GameObject* ground = Engine::GameObject::FindWithTag("Terrain"))
        m_Terrain = ground->GetComponent<Engine::TerrainCollider>();
    return m_Terrain.Get();
}

bool LootDropManager::KeepAboveGround(Engine::GameObject& object, Engine::Rigidbody& body)
{
    const Engine::TerrainCollider* terrain = Terrain();
    if (terrain == nullptr || !terrain->enabled()) return false;
    const Engine::Vector3 at = object.transform()->position();
    const Engine::Vector3 corner = terrain->transform()->position();
    const Engine::Vector3 extent = terrain->size();
    if (at.x < corner.x || at.z < corner.z || at.x > corner.x + extent.x || at.z > corner.z + extent.z) return false;
    const float ground = corner.y + terrain->SampleHeight(at);
    if (at.y > ground - kSunkUnderTerrain) return false;
    body.SetVelocity(Engine::Vector3::zero());
    body.SetAngularVelocity(Engine::Vector3::zero());
    const Engine::Vector3 back(at.x, ground + 0.5f, at.z);
    if (!SnapToGround(object, back)) object.transform()->SetPosition(back);
    return true;
}

Engine::GameObject* LootDropManager::Create(const std::shared_ptr<IItem>& item, const Engine::Vector3& pos)
{
    const auto refuse = [&](const std::string& why) -> Engine::GameObject* {
        Debugging::Print(Debugging::MessageLevel::Error, "Can't drop item.", why, {},
                         gameObject() ? std::string_view(gameObject()->name) : std::string_view{});
        return nullptr;
    };
    const Engine::GameObject* prefab = item ? item->itemPrefab.Get() : nullptr;
    if (prefab == nullptr)
        return refuse("Item [" + (item ? item->itemName : std::string("none")) + "] has no world object to drop.");
    // An object that cannot carry the record would leave the item nowhere: the caller keeps it.
    if (RecordHolder(*prefab) == nullptr)
        return refuse("The world object of [" + item->itemName +
                      "] has no first child with an ItemsDescription to carry it.");
    Engine::GameObject* dropped = Engine::Instantiate(prefab, pos, Engine::Quaternion::identity());
    if (dropped == nullptr) return refuse("The world object of [" + item->itemName + "] could not be made.");
    if (RecordHolder(*dropped) == nullptr) {
        Engine::Destroy(dropped);
        return refuse("The world object of [" + item->itemName + "] lost its ItemsDescription.");
    }
    return dropped;
}

void LootDropManager::DropItem(const Engine::Vector3& pos, Global::Types::ItemDropType::DropType dropType)
{
    if (ItemSpawnDatabase* database = ItemSpawnDatabase::Instance.Get())
        database->RandomItem(dropType, pos, true);
    else
        Debugging::Print(Debugging::MessageLevel::Warning, "Can't drop item.", "There is no item spawn database.", {},
                         gameObject()->name);
}

Engine::GameObject* LootDropManager::DropItem(const std::shared_ptr<IItem>& item, const Engine::Vector3& pos,
                                              bool droppedByPlayer)
{
    Engine::GameObject* dropped = Create(item, pos);
    if (dropped == nullptr) return nullptr;
    try {
        if (SnapToGround(*dropped, pos)) TipOverItem(*dropped);
    } catch (const std::exception&) {
        // The object keeps the pose it was made with.
    }
    ItemsDescription* description = RecordHolder(*dropped);
    description->ItemDescription = item;
    description->droppedByPlayer = droppedByPlayer;
    return dropped;
}

Engine::GameObject* LootDropManager::PlaceItem(const std::shared_ptr<IItem>& item, const Engine::Vector3& pos)
{
    Engine::GameObject* placed = Create(item, pos);
    if (placed == nullptr) return nullptr;
    RecordHolder(*placed)->PlaceItem(item);
    return placed;
}

Engine::GameObject* LootDropManager::PlaceItem(const std::shared_ptr<IItem>& item, const Engine::Vector3& pos,
                                               const Engine::Quaternion& rot, bool)
{
    Engine::GameObject* placed = PlaceItem(item, pos);
    if (placed == nullptr) return nullptr;
    try {
        SnapToGround(*placed, pos);
        placed->transform()->SetRotation(rot);
    } catch (const std::exception&) {
    }
    return placed;
}

Engine::GameObject* LootDropManager::PlaceItem(const std::shared_ptr<IItem>& item, const Engine::Vector3& Pos,
                                               const Engine::Vector3& Rot, bool, bool RecalculatePosition)
{
    Engine::GameObject* placed = PlaceItem(item, Pos);
    if (placed == nullptr) return nullptr;
    try {
        if (RecalculatePosition)
            SnapToGround(*placed, Pos);
        else
            placed->transform()->SetPosition(Pos);
        placed->transform()->SetEulerAngles(Rot);
    } catch (const std::exception&) {
    }
    return placed;
}

void LootDropManager::TreeDrop(const Engine::Vector3& Pos)
{
    const ItemDatabase* database = itemDatabase.Get();
    if (database == nullptr) database = CatalogueTables::FindItemDatabase(*this);
    if (!woodDesc && database != nullptr) woodDesc = database->GetItem(std::string_view("Wood"));
    if (!woodDesc || database == nullptr) {
        Debugging::Print(Debugging::MessageLevel::Warning, "Can't drop item.", "There is no \"Wood\" item to drop.", {},
                         gameObject()->name);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        // Each piece is its own stack: taking one must not empty the others.
        std::shared_ptr<IItem> piece = database->GetItem(woodDesc.get());
        if (!piece) continue;
        DropItem(piece, Pos + Engine::Vector3(0.0f, 2.5f, 0.0f) + Engine::Random::insideUnitSphere() * 0.5f, false);
    }
}
