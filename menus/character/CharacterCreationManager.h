#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "game/player/CharacterInfo.h"
#include "menus/ads/RewardType.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
class Renderer;
class Mesh;
class Slider;
class Text;
} // namespace Engine
class ClothingItem;
class ArraySelectionButton;

// The character creator: a preview of the chosen gender and occupation in the menu scene, the
// look choices, and the checks and hand-over of a new character.
class CharacterCreationManager : public Engine::MonoBehaviour {
    QV_COMPONENT(CharacterCreationManager)

public:
    using StyleList = std::vector<std::shared_ptr<const ClothingItem>>;

    static Engine::Ref<CharacterCreationManager> Instance;

    std::string inputCharName;
    int inputCharGender = 0;
    int inputCharOccupation = 0;
    float inputCharHeight = 1.0f;
    Engine::Color inputCharSkinTone;
    Engine::Color inputCharHairColor{0.227451f, 0.2078431f, 0.2078431f, 1.0f};
    std::string inputCharHairStyle;
    std::string inputCharEyesStyle;
    std::string inputCharEyebrowsStyle;
    int _lasthairinput = 1;
    int _lasteyesinput = 0;
    int _lasteyebrowsinput = 0;

    // One preview per occupation, the same order for both genders; the male names are the
    // occupations' names.
    std::vector<Engine::Ref<Engine::GameObject>> charactersPrefab;
    std::vector<Engine::Ref<Engine::GameObject>> charactersFemalePrefab;
    StyleList HairStyles_Male, HairStyles_Female, EyesStyles_Male, EyesStyles_Female, EyebrowsStyles_Male,
        EyebrowsStyles_Female;
    // Element 0 without hair, 1 with.
    std::vector<std::shared_ptr<Engine::Mesh>> maleHeadMeshForOverlapFix;
    std::vector<std::shared_ptr<Engine::Mesh>> femaleHeadMeshForOverlapFix;
    Engine::Color initToneColor{0.86f, 0.68f, 0.55f, 1.0f};

    Engine::Ref<Engine::GameObject> currShownCharacter;
    Engine::Ref<Engine::Transform> currShownCharacterTrfm;
    Engine::Ref<Engine::Renderer> currShownCharMesh_Head;
    Engine::Ref<Engine::Renderer> currShownCharMesh_UpperBody;
    Engine::Ref<Engine::Renderer> currShownCharMesh_LowerBody;
    Engine::Ref<Engine::Transform> _currshowncharhead;
    Engine::Ref<Engine::GameObject> currShownHairMesh;
    Engine::Ref<Engine::GameObject> currShownEyesMesh;
    Engine::Ref<Engine::GameObject> currShownEyebrowsMesh;

    Engine::Ref<Engine::Slider> heightInputSlider;
    // Each steps through its options and calls the matching SetNewCharacter operation.
    Engine::Ref<ArraySelectionButton> GenderSelector, OccupationSelector, HairStyleSelector, EyesStyleSelector,
        EyebrowsStyleSelector;
    Engine::Ref<Engine::GameObject> UnlockOccupationButton;

    std::vector<std::string> _lockedOccupations;
    bool _isOccupationLocked = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CreateNewCharacter();
    void SetNewCharacterGender(int gender);
    void SetNewCharacterOccupation(int index);
    void SetNewCharacterHeight();
    void SetNewCharacterName(const std::string& name);
    void SetNewCharacterSkinTone(const Engine::Color& skinTone);
    void SetNewCharacterHairColor(const Engine::Color& hairColor);
    void SetNewCharacterHair(int index);
    void SetNewCharacterEyes(int index);
    void SetNewCharacterEyebrows(int index);
    Engine::Routine RefreshAllAttributes();
    void RefreshSelectors();
    void SetBodyPartsReferences();

    void CheckIfOccupationLocked();
    void UnlockSelectedOccupation();
    void UnlockOccupationBegin();
    void UnlockOccupationSuccess(RewardType::Reward Reward);

    // True when the character was handed over to the new-world screen.
    bool SaveNewCharacter();
    void DestroyCharacterObject();

    std::string OccupationName(int index) const;
    int OccupationCount() const { return static_cast<int>(charactersPrefab.size()); }
    const StyleList& HairStyles() const { return inputCharGender == 0 ? HairStyles_Male : HairStyles_Female; }
    const StyleList& EyesStyles() const { return inputCharGender == 0 ? EyesStyles_Male : EyesStyles_Female; }
    const StyleList& EyebrowsStyles() const { return inputCharGender == 0 ? EyebrowsStyles_Male : EyebrowsStyles_Female; }

    // Two upper-case hex digits a channel, red, green, blue.
    static std::string ToHex(const Engine::Color& c);
    // Head, shirt and pants of an occupation's starting clothes, by item name (-1 none);
    // the occupation's letter case does not matter.
    struct OccupationClothes {
        const char* Head;
        const char* Shirt;
        const char* Pants;
    };
    static OccupationClothes ClothesOf(std::string_view occupation);

private:
    void FillStyleLists();
    void ShowStyle(const StyleList& list, int index, Engine::Ref<Engine::GameObject>& shown, std::string& name,
                   bool noneWhenOutside);
    void TintBody(const Engine::Color& c);
    // Moves a selector onto the current choice without running its listeners.
    void PointSelector(ArraySelectionButton* selector, int index);
    void Warn(const char* title, const std::string& body);

    bool m_Subscribed = false;
    bool m_PointingSelectors = false;
};
