/*
 * Dresses a character from garment ids and keeps the character record, the list of worn garments
 * with their resistances, the inventory and the visible meshes in step. SetClothing reads the
 * record and passes each garment to ChangeCloth, which updates record and list through
 * SetGarmentItem and then shows the model as an object on the head, a stitched backpack or a mesh
 * lent to a body renderer. RemoveCloth goes the other way by putting an empty garment with id -1
 * in the slot. The cover values of shirt and trousers decide which body mesh lies beneath them.
 * Record() hides whether the data belongs to a PlayerSetup or to this component.
 */
#include "game/clothing/PlayerClothing.h"

#include "core/common/Debugging.h"
#include "core/data/ItemClothingDatabase.h"
#include "core/storage/PlayerItemsDatabase.h"
#include "engine/core/Lifetime.h"
#include "engine/render/Material.h"
#include "game/player/PlayerSetup.h"
#include "ui/tooltips/ToolTipManager.h"
#include "world/spawn/LootDropManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

using Global::Debugging;
using GarmentType = ClothingItem::GarmentType;
using PartsToCover = ClothingItem::PartsToCover;

namespace {

constexpr const char* ChangeTitle = "Can't change character clothing.";

// A value outside the enum comes out as its number, so a damaged garment type can still be
// recognised in a message.
std::string TypeName(GarmentType type)
{
    switch (type) {
    case GarmentType::None: return "None";
    case GarmentType::Head: return "Head";
    case GarmentType::Face: return "Face";
    case GarmentType::LowerFace: return "LowerFace";
    case GarmentType::Body: return "Body";
    case GarmentType::Pants: return "Pants";
    case GarmentType::Backpack: return "Backpack";
    case GarmentType::Hair: return "Hair";
    case GarmentType::EyeGear: return "EyeGear";
    case GarmentType::Eyes: return "Eyes";
    case GarmentType::Eyebrows: return "Eyebrows";
    }
    return std::to_string(static_cast<int>(type));
}

// Types worn as their own object on the head node.
bool OnHead(GarmentType type)
{
    return type == GarmentType::Head || type == GarmentType::LowerFace || type == GarmentType::Hair ||
           type == GarmentType::EyeGear;
}

// Garments this component cannot put on: no slot and no renderer.
bool Unwearable(GarmentType type)
{
    return type == GarmentType::None || type == GarmentType::Eyes || type == GarmentType::Eyebrows;
}

void Warn(std::string_view title, const std::string& content, std::string_view caller)
{
    Debugging::Print(Debugging::MessageLevel::Warning, title, content, {}, caller);
}

// A missing renderer or material is passed over quietly, so callers can hand in the result of a
// lookup untested. The property name must match the one in the shader.
void SetMainColor(Engine::Renderer* renderer, const Engine::Color& colour)
{
    if (renderer == nullptr) return;
    if (std::shared_ptr<Engine::Material> material = renderer->material()) material->SetColor("_MainColor", colour);
}

} // namespace

void PlayerClothing::OnEnable()
{
    // A component can be enabled many times, but the set-up runs once. The flag also holds back
    // the inventory update at the end of ChangeCloth until the first enable.
    if (_equipmentInitialized) return;
    if (!m_Stitcher) m_Stitcher = std::make_shared<Engine::Stitcher>();
    EnsureLists();
    _equipmentInitialized = true;
}

// Dressing can happen before OnEnable, so the methods that index these lists call this first.
// CoverSlots must be at least 4, since indices 2 and 3 are used, and WornSlots must exceed the
// highest garment type used as an index. A wrong size resets all cover values, while the worn
// objects survive the resize.
void PlayerClothing::EnsureLists()
{
    if (bodyPartsToCover.size() != CoverSlots) bodyPartsToCover.assign(CoverSlots, PartsToCover::None);
    if (outputObjects.size() != WornSlots) outputObjects.resize(WornSlots);
}

// Returns a reference, so writing to it changes the setup's record when there is a setup and
// m_Record otherwise. Fetch it anew in each method, because the answer changes once a setup is
// assigned.
CharacterInfo& PlayerClothing::Record()
{
    if (PlayerSetup* setup = _setup.Get()) return setup->GetCharacterInfo();
    return m_Record;
}

int PlayerClothing::GenderIndex() const
{
    const PlayerSetup* setup = _setup.Get();
    const int gender = setup != nullptr ? const_cast<PlayerSetup*>(setup)->GetCharacterInfo().Gender : m_Record.Gender;
    // Every value but 0 becomes 1, so a gender of 2 or -1 still gives a usable index.
    return gender == 0 ? 0 : 1;
}

// A null result means there is no entry for this gender, and SetBodyMesh then leaves the renderer
// alone. An entry that exists but holds no mesh is different: it is assigned and clears the
// renderer.
const std::shared_ptr<Engine::Mesh>* PlayerClothing::Pick(const MeshPerGender& meshes) const
{
    const auto index = static_cast<std::size_t>(GenderIndex());
    return index < meshes.size() ? &meshes[index] : nullptr;
}

void PlayerClothing::SetBodyMesh(const Engine::Ref<Engine::SkinnedMeshRenderer>& target, const MeshPerGender& meshes) const
{
    Engine::SkinnedMeshRenderer* renderer = target.Get();
    const std::shared_ptr<Engine::Mesh>* mesh = Pick(meshes);
    if (renderer != nullptr && mesh != nullptr) renderer->SetSharedMesh(*mesh);
}

// Prefers the animator's transform, as that is the object the backpack is stitched onto. Without a
// setup or an animator the component's own transform stands in.
Engine::Transform* PlayerClothing::SkeletonRoot() const
{
    const PlayerSetup* setup = _setup.Get();
    if (setup != nullptr)
        if (const Engine::Animator* animator = setup->CharacterAnimator.Get())
            return const_cast<Engine::Animator*>(animator)->transform();
    return const_cast<PlayerClothing*>(this)->transform();
}

// The first match is enough, because SetGarmentItem erases the entry of the same type before it
// adds a new one.
std::shared_ptr<ClothingItem> PlayerClothing::Worn(GarmentType type) const
{
    for (const auto& garment : _equippedClothings)
        if (garment && garment->garmentType == type) return garment;
    return nullptr;
}

void PlayerClothing::SetClothing(const CharacterInfo& characterinfo)
{
    ++m_Dressed;
    EnsureLists();
    // The argument is stored only when there is no setup. With one, the setup's own record is what
    // gets dressed.
    if (!_setup) m_Record = characterinfo;
    CharacterInfo& record = Record();
    if (record.Gender != 0 && record.Gender != 1)
        Warn("Cannot Set Clothing", "Gender " + std::to_string(record.Gender) + " is not 0 or 1; dressed as 1", gameObject()->name);
    // An exception ends the dressing where it stands: what was already put on stays on, and the
    // inventory update below is still started.
    try {
        PlayerSetup* setup = _setup.Get();
        if (setup != nullptr) {
            SetBodyMesh(setup->CharacterHeadMesh, Head_Whole);
            SetBodyMesh(setup->CharacterUpperBodyMesh, Upper_Whole);
            SetBodyMesh(setup->CharacterLowerBodyMesh, Lower_Whole);
            const Engine::Color skin = record.GetSkinColor();
            SetMainColor(setup->CharacterHeadMesh.Get(), skin);
            SetMainColor(setup->CharacterUpperBodyMesh.Get(), skin);
            SetMainColor(setup->CharacterLowerBodyMesh.Get(), skin);
        }
        const ItemClothingDatabase* database = ItemClothingDatabase::Instance.Get();
        // Thrown into the handler below. By now the body meshes and skin colour are set, so the
        // character appears undressed but complete.
        if (database == nullptr) throw std::runtime_error("The clothing catalogue is missing");
        struct Slot {
            GarmentType type;
            int id;
        };
        // Copied first: putting a garment on rewrites the record's fields.
        const Slot slots[] = {{GarmentType::Body, record.Clothing_Shirt},    {GarmentType::Pants, record.Clothing_Pants},
                              {GarmentType::Backpack, record.Clothing_Bag},  {GarmentType::EyeGear, record.Clothing_Eyes},
                              {GarmentType::LowerFace, record.Clothing_LowerFace}, {GarmentType::Head, record.Clothing_Head}};
        for (const Slot& slot : slots) {
            // If id 12 is a shirt but stands in the trousers slot, it is reported and skipped. An
            // empty slot with a negative id passes the type test and goes on to ChangeCloth.
            std::shared_ptr<ClothingItem> garment = database->GetClothing(slot.id);
            // A damaged record may name a garment of another kind in a slot: that one is skipped.
            if (garment && slot.id >= 0 && garment->garmentType != slot.type && !garment->IsNull()) {
                Warn("Cannot Set Clothing",
                     "Garment " + std::to_string(slot.id) + " is not of type " + TypeName(slot.type) + "; not worn",
                     gameObject()->name);
                continue;
            }
            // The flag marks dressing from the record: the bag neither gives up the new garment
            // nor gets the replaced one back. A null garment needs no test here, since ChangeCloth
            // warns and returns.
            ChangeCloth(garment, true);
        }
        if (ItemClothingDatabase::ClothingRef hair = database->GetHairStyle(record.HairStyle)) {
            // The worn list keeps the pointer it is given, so the hair is copied to keep the
            // catalogue's entry separate from the worn one.
            auto copy = std::make_shared<ClothingItem>(*hair);
            if (Engine::GameObject* worn = ChangeCloth(copy, true)) {
                (void)worn;
                // ChangeCloth has just stored the new hair object in this slot, so the colour goes
                // to the fresh instance and not to the prefab.
                if (Engine::GameObject* hairObject = outputObjects[static_cast<std::size_t>(GarmentType::Hair)].Get())
                    SetMainColor(hairObject->GetComponentInChildren<Engine::MeshRenderer>(true), record.GetHairColor());
            }
        }
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot Set Clothing",
                         std::string("An error has occured while Setting Clothing\n\n") + e.what(), {}, gameObject()->name);
    }
    if (gameObject()->activeInHierarchy()) StartCoroutine(UpdateInventory());
}

// The result is best read as a success flag. Null means nothing was put on, and the component's
// own object means the garment is worn without a model. Otherwise it is the new instance, which
// for shirts and trousers has already been handed to Destroy.
Engine::GameObject* PlayerClothing::ChangeCloth(const std::shared_ptr<ClothingItem>& Clothing, bool IsLoadOnly)
{
    EnsureLists();
    if (!Clothing) {
        Warn(ChangeTitle, "Clothing Information doesn't exist", gameObject()->name);
        return nullptr;
    }
    const GarmentType type = Clothing->garmentType;
    const Engine::GameObject* prefab = Clothing->clothingObject.Get();
    if (prefab == nullptr) {
        Warn(ChangeTitle, "Clothing prefab doesn't exist", gameObject()->name);
        // A real garment the player puts on is still worn, only without its model, so it is
        // neither lost nor left in the bag.
        if (IsLoadOnly || Clothing->IsNull() || Clothing->itemID < 0 || Unwearable(type)) return nullptr;
        PlayerSetup* owner = _setup.Get();
        PlayerItemsDatabase* bag = owner != nullptr ? owner->itemDatabase() : PlayerItemsDatabase::Instance.Get();
        const int previous = Record().GetClothingIDByGarmentType(type);
        SetGarmentItem(Clothing);
        if (bag != nullptr) {
            // The garment's index was taken before this change to the bag, so it is removed first.
            // Bringing the old garment back earlier could alter what stands at that index.
            bag->RemoveItemOnIndex(Clothing->indexOnInventory);
            if (previous >= 0) bag->RetrieveRemovedClothing(previous);
            bag->UpdateInventorySpace(_equippedClothings, true);
        }
        return gameObject();
    }
    // Refused before the record, the bag or the worn objects are touched, so a refusal leaves
    // everything as it was.
    if (Unwearable(type)) {
        Warn(ChangeTitle, "Garment type " + TypeName(type) + " doesn't exist", gameObject()->name);
        return nullptr;
    }
    PlayerSetup* setup = _setup.Get();
    PlayerItemsDatabase* inventory = setup != nullptr ? setup->itemDatabase() : PlayerItemsDatabase::Instance.Get();
    // Must be read before SetGarmentItem overwrites the field. When shirt 9 replaces shirt 5, this
    // keeps 5, the record then holds 9, and 5 is what goes back to the inventory.
    const int previousId = Record().GetClothingIDByGarmentType(type);
    SetGarmentItem(Clothing);
    Engine::GameObject* created = Engine::Instantiate(prefab);

    // Dressing from the record takes nothing out of the inventory.
    if (!IsLoadOnly && !Clothing->IsNull() && inventory != nullptr) inventory->RemoveItemOnIndex(Clothing->indexOnInventory);
    const auto slot = static_cast<std::size_t>(type);
    // Clearing the slot matters most for a backpack, whose replacement is stored only once
    // stitching is done. Until then the slot is empty and does not refer to the old object.
    if (Engine::GameObject* old = outputObjects[slot].Get()) {
        Engine::Destroy(old);
        outputObjects[slot].Reset();
    }
    if (!IsLoadOnly && inventory != nullptr && previousId >= 0) inventory->RetrieveRemovedClothing(previousId);

    if (OnHead(type)) {
        Engine::Transform* head = setup != nullptr ? setup->CharacterHead.Get() : nullptr;
        created->transform()->SetParent(head != nullptr ? head : transform(), false);
        // Position and angles are set after parenting because they are relative to the new parent.
        created->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        created->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        outputObjects[slot] = created;
        if (auto* renderer = created->GetComponentInChildren<Engine::MeshRenderer>(true)) AddToFirstPersonRender(renderer);
        // FirstPersonView changes renderers only when it is called, so a garment put on during
        // first person has to be hidden here.
        if (m_FirstPerson)
            for (auto* r : created->GetComponentsInChildren<Engine::MeshRenderer>(true)) r->SetEnabled(false);
    } else if (type == GarmentType::Backpack) {
        // A second backpack before the first is stitched takes its place.
        if (m_StitchRoutine) StopCoroutine(m_StitchRoutine);
        // The routine destroys its input as its last work, and stopping it skips that, so the
        // input is destroyed here. If the earlier backpack was already stitched, the result was
        // removed through its slot above.
        if (Engine::GameObject* pending = m_Stitching.Get()) Engine::Destroy(pending);
        m_Stitching = created;
        m_StitchRoutine = StartCoroutine(StitchClothing(static_cast<int>(slot), created, SkeletonRoot()));
    } else {
        // The instance only carries the mesh and material. Once the character's own renderer has
        // them, the instance is no longer needed.
        SetClothingRenderer(created, type);
        Engine::Destroy(created);
    }
    if (type == GarmentType::Pants) {
        // Index 3 holds the cover of the lower body and index 2 that of the upper body. The value
        // has to be written before UpdatePlayerMesh, which reads it from the list.
        bodyPartsToCover[3] = Clothing->bodyPartsToCover;
        UpdatePlayerMesh(GarmentType::Pants);
    } else if (type == GarmentType::Body) {
        bodyPartsToCover[2] = Clothing->bodyPartsToCover;
        UpdatePlayerMesh(GarmentType::Body);
    }
    if (_equipmentInitialized && inventory != nullptr) inventory->UpdateInventorySpace(_equippedClothings, true);
    return created;
}

// Puts a garment into the record and the worn list and moves the resistances with it. Replacing
// one with heat resistance 3 by one with 5 takes off 3 and adds 5, a net gain of 2. A negative id
// empties the slot: the old garment leaves the list and nothing is added.
void PlayerClothing::SetGarmentItem(const std::shared_ptr<ClothingItem>& Clothing)
{
    if (Clothing) m_LastChanged = Clothing;
    if (!Clothing) {
        Warn("Cannot Set Player Garment", "Clothing is null", gameObject()->name);
        return;
    }
    CharacterInfo& record = Record();
    switch (Clothing->garmentType) {
    case GarmentType::Head: record.Clothing_Head = Clothing->itemID; break;
    case GarmentType::LowerFace: record.Clothing_LowerFace = Clothing->itemID; break;
    case GarmentType::Body: record.Clothing_Shirt = Clothing->itemID; break;
    case GarmentType::Pants: record.Clothing_Pants = Clothing->itemID; break;
    case GarmentType::Backpack: record.Clothing_Bag = Clothing->itemID; break;
    case GarmentType::EyeGear: record.Clothing_Eyes = Clothing->itemID; break;
    // Hair has no clothing field to write. The style is read from HairStyle, which stays unchanged
    // here.
    case GarmentType::Hair: break;
    case GarmentType::None:
    case GarmentType::Face:
    case GarmentType::Eyes:
    case GarmentType::Eyebrows:
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot Set Player Garment",
                         "Garment Type [" + TypeName(Clothing->garmentType) + "] not handled", {}, gameObject()->name);
        break;
    }
    const auto same = std::find_if(_equippedClothings.begin(), _equippedClothings.end(),
                                   [&](const auto& g) { return g && g->garmentType == Clothing->garmentType; });
    if (same != _equippedClothings.end()) {
        // The amounts taken off are read from the stored garment, so they must equal what was
        // added when it was put on. Changing the resistance of a worn garment would upset the
        // totals. They are read before the erase, which invalidates the iterator.
        RemoveHeatResist((*same)->heatResistance);
        RemoveColdResist((*same)->coldResistance);
        _equippedClothings.erase(same);
    }
    if (Clothing->itemID >= 0) {
        _equippedClothings.push_back(Clothing);
        AddHeatResist(Clothing->heatResistance);
        AddColdResist(Clothing->coldResistance);
    }
}

// Taking off is done as wearing an empty garment of the same type, so record, list and resistances
// are cleared by the same path that replaces a garment.
void PlayerClothing::RemoveToEquippedClothing(GarmentType type)
{
    auto empty = ClothingItem::CreateInstance();
    empty->itemID = -1;
    empty->garmentType = type;
    SetGarmentItem(empty);
}

void PlayerClothing::SetClothingRenderer(Engine::GameObject* clothingInput, GarmentType type)
{
    const PlayerSetup* setup = _setup.Get();
    Engine::SkinnedMeshRenderer* target = nullptr;
    if (setup != nullptr && type == GarmentType::Pants) target = setup->CharacterClothingLowerBodyMesh.Get();
    if (setup != nullptr && type == GarmentType::Body) target = setup->CharacterClothingUpperBodyMesh.Get();
    // RemoveCloth calls this for every type it takes off. Only trousers and shirts have a target,
    // so for the rest a null input does nothing.
    if (clothingInput == nullptr) {
        if (target != nullptr) target->SetSharedMesh(nullptr);
        return;
    }
    // The first child is passed over: gender 0 uses child 1 and gender 1 uses child 2. A garment
    // prefab therefore needs at least three children to serve both.
    const auto index = static_cast<std::size_t>(GenderIndex() + 1);
    Engine::SkinnedMeshRenderer* source = index < clothingInput->transform()->childCount()
                                              ? clothingInput->transform()->GetChild(index)->gameObject()->GetComponent<Engine::SkinnedMeshRenderer>()
                                              : nullptr;
    // On a missing child the method returns before touching the target, which goes on showing its
    // previous mesh.
    if (source == nullptr) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot Set Clothing Renderer",
                         "Skinned mesh renderer does not exist on child index " + std::to_string(index) + " in clothing " +
                             clothingInput->name,
                         {}, gameObject()->name);
        return;
    }
    if (target != nullptr) {
        target->SetSharedMesh(source->sharedMesh());
        target->SetSharedMaterial(source->sharedMaterial());
    }
}

void PlayerClothing::UpdatePlayerMesh(GarmentType garmentType)
{
    EnsureLists();
    try {
        const PlayerSetup* setup = _setup.Get();
        if (garmentType == GarmentType::Pants && bodyPartsToCover[3] != m_lastBodyPartsToCover_Lower && setup != nullptr) {
            const PartsToCover cover = bodyPartsToCover[3];
            SetBodyMesh(setup->CharacterLowerBodyMesh, cover == PartsToCover::Pants    ? Lower_Pants
                                                       : cover == PartsToCover::Shorts ? Lower_Shorts
                                                                                       : Lower_Whole);
        }
        // First person swaps the upper mesh without changing the cover value. Coming back with the
        // same shirt, the two cover values are equal, so the flag is needed to force the proper
        // mesh back.
        if (garmentType == GarmentType::Body && (bodyPartsToCover[2] != m_lastBodyPartsToCover_Upper || wasOnFirstPersonView) &&
            setup != nullptr) {
            const PartsToCover cover = bodyPartsToCover[2];
            SetBodyMesh(setup->CharacterUpperBodyMesh, cover == PartsToCover::TShirt        ? Upper_TShirt
                                                       : cover == PartsToCover::LongSleeves ? Upper_LongSleeves
                                                       : cover == PartsToCover::UnderShirt  ? Upper_Undershirt
                                                                                            : Upper_Whole);
            wasOnFirstPersonView = false;
        }
        // Both values are noted whichever type was passed. A cover change must therefore be
        // followed at once by the call for its own type, or a call for the other type marks it as
        // already shown.
        m_lastBodyPartsToCover_Upper = bodyPartsToCover[2];
        m_lastBodyPartsToCover_Lower = bodyPartsToCover[3];
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Can't update player mesh to cover when changing clothing.",
                         "An error has occured while changing clothing of garment type: [" + TypeName(garmentType) + "].\n" +
                             e.what(),
                         {}, gameObject()->name);
    }
}

void PlayerClothing::FirstPersonView(bool mode)
{
    // Remembered for garments put on later, which ChangeCloth hides according to this flag.
    m_FirstPerson = mode;
    try {
        for (const auto& r : fp_DisableSkinnedMeshRenderers)
            if (Engine::SkinnedMeshRenderer* renderer = r.Get()) renderer->SetEnabled(!mode);
        // Entries can outlive the garment they belong to, so each reference is resolved and tested
        // before use.
        for (const auto& r : fp_DisableMeshRenderers)
            if (Engine::MeshRenderer* renderer = r.Get()) renderer->SetEnabled(!mode);
        if (mode) {
            if (const PlayerSetup* setup = _setup.Get()) SetBodyMesh(setup->CharacterUpperBodyMesh, Upper_FirstPerson);
            wasOnFirstPersonView = true;
        } else {
            // Going through UpdatePlayerMesh restores the variant that fits the shirt worn now,
            // which may have changed during first person.
            UpdatePlayerMesh(GarmentType::Body);
        }
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot toggle first person view (Mesh update)",
                         std::string("An error has occured while toggling first person view\n\n") + e.what(), {},
                         gameObject()->name);
    }
}

// Registers a renderer to be switched off in first person. Adding it twice has no effect, and its
// state does not change until the next FirstPersonView call.
void PlayerClothing::AddToFirstPersonRender(Engine::MeshRenderer* renderer)
{
    if (renderer == nullptr) return;
    for (const auto& r : fp_DisableMeshRenderers)
        if (r.Get() == renderer) return;
    fp_DisableMeshRenderers.emplace_back(renderer);
}

void PlayerClothing::AddToFirstPersonRender(Engine::SkinnedMeshRenderer* renderer)
{
    if (renderer == nullptr) return;
    for (const auto& r : fp_DisableSkinnedMeshRenderers)
        if (r.Get() == renderer) return;
    fp_DisableSkinnedMeshRenderers.emplace_back(renderer);
}

// Everything that can refuse the removal is checked before the first change, so a refused garment
// stays fully worn. After that the garment goes to the bag or the ground, and the meshes follow.
void PlayerClothing::RemoveCloth(const std::shared_ptr<ClothingItem>& clothingInfo)
{
    if (!clothingInfo) return;
    const GarmentType type = clothingInfo->garmentType;
    if (Unwearable(type)) {
        Warn(ChangeTitle, "Garment type " + TypeName(type) + " doesn't exist", gameObject()->name);
        return;
    }
    // Only what is worn comes off: a second press must not hand out another garment. The record
    // says what is worn even before the model is dressed.
    std::shared_ptr<ClothingItem> worn = Worn(type);
    if (!worn && clothingInfo->itemID >= 0 && Record().GetClothingIDByGarmentType(type) == clothingInfo->itemID)
        worn = clothingInfo;
    if (!worn) {
        Warn(ChangeTitle, "No " + TypeName(type) + " garment is worn", gameObject()->name);
        return;
    }
    EnsureLists();
    PlayerSetup* setup = _setup.Get();
    PlayerItemsDatabase* inventory = setup != nullptr ? setup->itemDatabase() : PlayerItemsDatabase::Instance.Get();
    // A missing inventory counts as full, which sends the garment to the ground instead of the
    // bag.
    const bool full = inventory == nullptr || inventory->CheckIfBagFull();
    // Without a bag slot or a world to drop it into, the garment stays worn rather than vanish.
    if (full && LootDropManager::Instance.Get() == nullptr) {
        Warn(ChangeTitle, "There is no room for the garment and nowhere to drop it.", gameObject()->name);
        return;
    }
    // This erases the garment from the worn list. The local pointer keeps it alive for the drop or
    // the return to the bag below.
    RemoveToEquippedClothing(type);
    if (full) {
        const Engine::Vector3 ahead = transform()->position() + transform()->forward();
        // A worn garment may carry an amount of 0, which is raised to 1 so that something is
        // dropped. The index is reset because the item no longer has a place in the bag.
        worn->currentAmount = std::max(1, worn->currentAmount);
        worn->indexOnInventory = -1;
        if (LootDropManager* loot = LootDropManager::Instance.Get()) loot->DropItem(worn, ahead, true);
        if (ToolTipManager* tips = ToolTipManager::Instance.Get())
            tips->ShowToolTip("Dropped clothing", "Dropped " + worn->itemNickName, ToolTipManager::UiClickType::None);
    } else if (inventory != nullptr) {
        inventory->RetrieveRemovedClothing(worn->itemID);
    }
    SetClothingRenderer(nullptr, type);
    if (inventory != nullptr) inventory->UpdateInventorySpace(_equippedClothings, true);
    if (type == GarmentType::Pants) {
        // With the cover gone, UpdatePlayerMesh falls back to the whole lower body, so no gap is
        // left where the trousers were.
        bodyPartsToCover[3] = PartsToCover::None;
        UpdatePlayerMesh(GarmentType::Pants);
    } else if (type == GarmentType::Body) {
        bodyPartsToCover[2] = PartsToCover::None;
        UpdatePlayerMesh(GarmentType::Body);
    }
    // Covers garments that have their own object, such as a hat or a stitched backpack. Shirts and
    // trousers were already cleared through their renderer.
    const auto slot = static_cast<std::size_t>(type);
    if (slot < outputObjects.size())
        if (Engine::GameObject* object = outputObjects[slot].Get()) {
            Engine::Destroy(object);
            outputObjects[slot].Reset();
        }
}

// Without a setup or a health component the amount is simply not applied. The three methods below
// behave the same way.
void PlayerClothing::AddHeatResist(float Resistance)
{
    if (const PlayerSetup* setup = _setup.Get())
        if (PlayerHealth* health = setup->CharacterHealth.Get()) health->AddHeatResistance(Resistance);
}

void PlayerClothing::AddColdResist(float Resistance)
{
    if (const PlayerSetup* setup = _setup.Get())
        if (PlayerHealth* health = setup->CharacterHealth.Get()) health->AddColdResistance(Resistance);
}

void PlayerClothing::RemoveHeatResist(float Resistance)
{
    if (const PlayerSetup* setup = _setup.Get())
        if (PlayerHealth* health = setup->CharacterHealth.Get()) health->RemoveHeatResistance(Resistance);
}

void PlayerClothing::RemoveColdResist(float Resistance)
{
    if (const PlayerSetup* setup = _setup.Get())
        if (PlayerHealth* health = setup->CharacterHealth.Get()) health->RemoveColdResistance(Resistance);
}

// The references are taken by value so that they live in the coroutine's own frame across waits.
// They are resolved again after a wait because the garment or skeleton may have been destroyed
// meanwhile.
Engine::Routine PlayerClothing::StitchClothing(int garmentIndex, Engine::Ref<Engine::GameObject> clothingInput,
                                               Engine::Ref<Engine::Transform> targetToStitch)
{
    if (!m_Stitcher) m_Stitcher = std::make_shared<Engine::Stitcher>();
    if (Engine::GameObject* garment = clothingInput.Get(); garment != nullptr && garment->transform()->childCount() >= 3) {
        const std::size_t count = garment->transform()->childCount();
        // Picks the child for the other gender: gender 0 wears child 1, so child 2 goes, and the
        // reverse for gender 1. This must agree with the index used in SetClothingRenderer.
        const std::size_t other = GenderIndex() == 0 ? 2 : 1;
        Engine::Destroy(garment->transform()->GetChild(other)->gameObject());
        // The destroyed child may stay attached for a while, and stitching too early would include
        // it. The loop waits for the child count to drop and gives up after 2000 waits, leaving
        // the garment unstitched.
        int frames = 0;
        while (clothingInput && clothingInput->transform()->childCount() == count) {
            if (++frames > 2000) co_return;
            co_await Engine::WaitForEndOfFrame();
        }
    }
    Engine::GameObject* garment = clothingInput.Get();
    Engine::Transform* skeleton = targetToStitch.Get();
    if (garment == nullptr || skeleton == nullptr) co_return;
    Engine::GameObject* stitched = m_Stitcher->Stitch(garment, skeleton->gameObject());
    const auto slot = static_cast<std::size_t>(garmentIndex);
    // Storing the stitched object, not the input, lets a later change or removal find and destroy
    // what is visible.
    if (slot < outputObjects.size()) outputObjects[slot] = stitched;
    co_await Engine::WaitForEndOfFrame();
    co_await Engine::WaitForSeconds(2.0f);
    if (Engine::GameObject* g = clothingInput.Get()) Engine::Destroy(g);
    co_await Engine::NextFrame();
}

// Waits frame by frame until an inventory exists and has finished loading, then reports the worn
// garments to it. The inventory is looked up on each pass, since the setup may get one later.
Engine::Routine PlayerClothing::UpdateInventory()
{
    while (true) {
        const PlayerSetup* setup = _setup.Get();
        PlayerItemsDatabase* inventory = setup != nullptr ? setup->itemDatabase() : PlayerItemsDatabase::Instance.Get();
        if (inventory != nullptr && inventory->DoneLoading) {
            // Each SetClothing call on an active object starts another of these routines. The flag
            // lets the first to get here do the update, and the rest end without repeating it.
            if (!_isInventoryUpdated) {
                _isInventoryUpdated = true;
                inventory->UpdateInventorySpace(_equippedClothings, true);
            }
            co_return;
        }
        co_await Engine::WaitForEndOfFrame();
    }
}
