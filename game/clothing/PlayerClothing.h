#pragma once

#include "core/items/ClothingItem.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/player/CharacterInfo.h"

#include <memory>
#include <vector>

class PlayerSetup;

// Dresses the player's model and keeps the worn garments, the look record, the inventory's bag
// space and the heat and cold resistance in step: head wear as objects on the head, shirts and
// trousers as mesh swaps with body variants cut where they cover, backpacks re-bound to the
// skeleton.
class PlayerClothing : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerClothing)

public:
    using GarmentType = ClothingItem::GarmentType;
    using PartsToCover = ClothingItem::PartsToCover;
    // One mesh per gender, indexed by the record's gender.
    using MeshPerGender = std::vector<std::shared_ptr<Engine::Mesh>>;

    static constexpr std::size_t CoverSlots = 7;
    static constexpr std::size_t WornSlots = 9;

    Engine::Ref<PlayerSetup> _setup;
    std::shared_ptr<Engine::Stitcher> m_Stitcher;
    PartsToCover m_lastBodyPartsToCover_Upper = PartsToCover::None;
    PartsToCover m_lastBodyPartsToCover_Lower = PartsToCover::None;
    std::vector<std::shared_ptr<ClothingItem>> _equippedClothings;
    bool wasOnFirstPersonView = false;
    bool _equipmentInitialized = false;
    bool _isInventoryUpdated = false;
    // Entry 2: the cover of the worn shirt, entry 3: of the worn trousers.
    std::vector<PartsToCover> bodyPartsToCover;
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> fp_DisableSkinnedMeshRenderers;
    std::vector<Engine::Ref<Engine::MeshRenderer>> fp_DisableMeshRenderers;
    // The worn object per garment type.
    std::vector<Engine::Ref<Engine::GameObject>> outputObjects;
    MeshPerGender Head_Whole;
    MeshPerGender Upper_FirstPerson, Upper_Whole, Upper_LongSleeves, Upper_TShirt, Upper_Undershirt;
    MeshPerGender Lower_Whole, Lower_Pants, Lower_Shorts;

    void OnEnable() override;
    void Initialize(PlayerSetup* Setup) { _setup = Setup; }

    // Dresses the model from a look record.
    void SetClothing(const CharacterInfo& characterinfo);
    // Puts a garment on; none when refused. Dressing from the record gives nothing back and
    // empties no inventory slot.
    Engine::GameObject* ChangeCloth(const std::shared_ptr<ClothingItem>& Clothing, bool IsLoadOnly);
    // Takes a worn garment off: back to the inventory, or to the ground when it is full.
    void RemoveCloth(const std::shared_ptr<ClothingItem>& clothingInfo);
    void RemoveToEquippedClothing(GarmentType type);
    void SetGarmentItem(const std::shared_ptr<ClothingItem>& Clothing);
    void SetClothingRenderer(Engine::GameObject* clothingInput, GarmentType type);
    void UpdatePlayerMesh(GarmentType garmentType);
    void FirstPersonView(bool mode);
    void AddToFirstPersonRender(Engine::MeshRenderer* renderer);
    void AddToFirstPersonRender(Engine::SkinnedMeshRenderer* renderer);
    void AddHeatResist(float Resistance);
    void AddColdResist(float Resistance);
    void RemoveHeatResist(float Resistance);
    void RemoveColdResist(float Resistance);

    Engine::Routine StitchClothing(int garmentIndex, Engine::Ref<Engine::GameObject> clothingInput,
                                   Engine::Ref<Engine::Transform> targetToStitch);
    Engine::Routine UpdateInventory();

    // The worn garment of a type, or none.
    std::shared_ptr<ClothingItem> Worn(GarmentType type) const;
    // The record's gender as a mesh index: 0, or 1 for anything else.
    int GenderIndex() const;
    CharacterInfo& Record();
    bool IsFirstPersonView() const { return m_FirstPerson; }
    // The garment last put on, none before any.
    const std::shared_ptr<ClothingItem>& LastChangedCloth() const { return m_LastChanged; }
    int TimesDressed() const { return m_Dressed; }

private:
    void EnsureLists();
    Engine::Transform* SkeletonRoot() const;
    const std::shared_ptr<Engine::Mesh>* Pick(const MeshPerGender& meshes) const;
    void SetBodyMesh(const Engine::Ref<Engine::SkinnedMeshRenderer>& target, const MeshPerGender& meshes) const;

    CharacterInfo m_Record;
    std::shared_ptr<ClothingItem> m_LastChanged;
    Engine::Coroutine m_StitchRoutine;
    Engine::Ref<Engine::GameObject> m_Stitching;
    bool m_FirstPerson = false;
    int m_Dressed = 0;
};
