/*
 * Drives the character creation menu: it shows a preview model, applies the chosen options to it
 * and finally saves the result. Choices are kept in the inputChar fields and the last style
 * indexes, so a preview that is destroyed and rebuilt can be dressed again from them. Changing
 * gender or occupation replaces the preview and queues RefreshAllAttributes, which reapplies
 * styles and colours at the end of the frame and lines the selectors up. The selectors call the
 * same setters, so m_PointingSelectors keeps a refresh from setting off another. A locked
 * occupation can be previewed but not saved until AdManager reports its reward.
 */
#include "menus/character/CharacterCreationManager.h"

#include "combat/health/PlayerHealth.h"
#include "core/common/Debugging.h"
#include "core/data/ItemClothingDatabase.h"
#include "core/data/ItemDatabase.h"
#include "core/items/ClothingItem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/ads/AdManager.h"
#include "menus/character/CharacterNames.h"
#include "menus/choosecharacter/ChooseCharacterManager.h"
#include "menus/mainmenu/MainMenuManager.h"
#include "save/GameSavingManager.h"
#include "save/PlayerDataSaver.h"
#include "ui/tooltips/ToolTipManager.h"
#include "ui/widgets/ArraySelectionButton.h"
#include "ui/widgets/UIExtrasController.h"

#include <algorithm>
#include <cctype>
#include <exception>

using namespace Engine;
using Global::Debugging;

Ref<CharacterCreationManager> CharacterCreationManager::Instance;

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a holds.
    // The casts are needed because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A null renderer or one without a material is skipped, so callers may pass body parts that were
// not found.
void SetMainColor(Renderer* r, const Color& c)
{
    if (r == nullptr) return;
    if (auto m = r->material()) {
        m->SetColor(c);
        m->SetColor("_MainColor", c);
    }
}

// A skinned head takes the mesh directly, while a plain one takes it through the MeshFilter on the
// same object. Without a replacement mesh the head keeps the one it has.
void SetHeadMesh(Renderer* head, const std::shared_ptr<Mesh>& mesh)
{
    if (head == nullptr || !mesh) return;
    if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(head)) skinned->SetSharedMesh(mesh);
    else if (auto* filter = head->GetComponent<MeshFilter>()) filter->SetSharedMesh(mesh);
}

// Null in gives null out, so calls can be nested down a hierarchy and a missing step ends in null.
Transform* Child(Transform* t, std::size_t i) { return t != nullptr && i < t->childCount() ? t->GetChild(i) : nullptr; }

} // namespace

void CharacterCreationManager::Awake()
{
    Instance = this;
    if (!PlayerPrefs::HasKey("CharactersCount")) PlayerPrefs::SetInt("CharactersCount", 0);
    // Entries must match the template names exactly, since CheckIfOccupationLocked compares them
    // with case. The list is set afresh here, so an unlock does not carry over to a new instance.
    _lockedOccupations = {"Military"};
}

void CharacterCreationManager::Start()
{
    if (currShownCharMesh_LowerBody && currShownCharMesh_UpperBody) TintBody(initToneColor);
    // The tone is stored even when there is no body to tint yet; SetBodyPartsReferences gives it
    // to the parts of the next preview.
    inputCharSkinTone = initToneColor;
    if (AdManager* ads = AdManager::Instance.Get()) {
        // The listener holds a Ref and looks it up on each call, so a reward that arrives after
        // this object is gone is ignored. Passing this as the owner is what lets OnDestroy remove
        // the listener.
        Ref<CharacterCreationManager> self = this;
        ads->OnRewardAdSuccess.AddListener(
            [self](RewardType::Reward reward) {
                if (CharacterCreationManager* me = self.Get()) me->UnlockOccupationSuccess(reward);
            },
            this);
        m_Subscribed = true;
    }
}

void CharacterCreationManager::OnDestroy()
{
    if (m_Subscribed)
        if (AdManager* ads = AdManager::Instance.Get()) ads->OnRewardAdSuccess.RemoveListeners(this);
    if (Instance.Get() == this) Instance = nullptr;
}

void CharacterCreationManager::Warn(const char* title, const std::string& body)
{
    Debugging::Print(Debugging::MessageLevel::Warning, title, body, {}, gameObject()->name);
}

// Names come from charactersPrefab for both genders, so the same index in charactersFemalePrefab
// has to stand for the same occupation. An index outside the range or an empty slot gives an empty
// name.
std::string CharacterCreationManager::OccupationName(int index) const
{
    if (index < 0 || index >= OccupationCount()) return {};
    const GameObject* t = charactersPrefab[static_cast<std::size_t>(index)].Get();
    return t != nullptr ? t->name : std::string();
}

void CharacterCreationManager::FillStyleLists()
{
    const ItemClothingDatabase* db = ItemClothingDatabase::Instance.Get();
    if (db == nullptr) return;
    // Only empty lists are filled, so styles assigned beforehand are kept and a call made while
    // there was no database can simply be repeated.
    if (HairStyles_Male.empty()) HairStyles_Male = db->GetHairStyles(true, false);
    if (HairStyles_Female.empty()) HairStyles_Female = db->GetHairStyles(false, true);
    if (EyesStyles_Male.empty()) EyesStyles_Male = db->GetEyesStyles(true, false);
    if (EyesStyles_Female.empty()) EyesStyles_Female = db->GetEyesStyles(false, true);
    if (EyebrowsStyles_Male.empty()) EyebrowsStyles_Male = db->GetEyebrowsStyles(true, false);
    if (EyebrowsStyles_Female.empty()) EyebrowsStyles_Female = db->GetEyebrowsStyles(false, true);
}

void CharacterCreationManager::CreateNewCharacter()
{
    if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->CustomizeCharacter();
    // The style lists come first because the refresh queued below indexes into them and takes the
    // selector texts from them. The gender setter then builds the preview by way of the occupation
    // setter.
    FillStyleLists();
    DestroyCharacterObject();
    SetNewCharacterGender(inputCharGender);
    StartCoroutine(RefreshAllAttributes());
}

void CharacterCreationManager::DestroyCharacterObject()
{
    if (GameObject* shown = currShownCharacter.Get()) Destroy(shown);
    // The references are dropped together with the model, because SetBodyPartsReferences fills
    // only empty ones and would pass over a part that still refers to the old preview.
    currShownCharacter = nullptr;
    currShownCharacterTrfm = nullptr;
    currShownCharMesh_Head = nullptr;
    currShownCharMesh_UpperBody = nullptr;
    currShownCharMesh_LowerBody = nullptr;
    _currshowncharhead = nullptr;
    currShownHairMesh = nullptr;
    currShownEyesMesh = nullptr;
    currShownEyebrowsMesh = nullptr;
}

void CharacterCreationManager::SetNewCharacterGender(int gender)
{
    try {
        // Anything other than 0 is stored as 1, so the field holds just the two values that the
        // list choices test for.
        inputCharGender = gender == 0 ? 0 : 1;
        // Setting the same occupation again rebuilds the preview, this time from the template list
        // of the new gender.
        SetNewCharacterOccupation(inputCharOccupation);
        StartCoroutine(RefreshAllAttributes());
    } catch (const std::exception& e) {
        Warn("Cannot set gender", std::string("Error setting character gender\n") + e.what());
    }
}

void CharacterCreationManager::SetNewCharacterOccupation(int index)
{
    try {
        const auto& templates = inputCharGender == 0 ? charactersPrefab : charactersFemalePrefab;
        // The index is checked before anything changes, so a refused one leaves the current
        // preview and inputCharOccupation as they were.
        if (index < 0 || index >= static_cast<int>(templates.size()) || !templates[static_cast<std::size_t>(index)]) {
            Warn("Cannot set occupation", "Error setting character occupation\nno preview for occupation " +
                                              std::to_string(index));
            return;
        }
        inputCharOccupation = index;
        DestroyCharacterObject();
        GameObject* shown = Instantiate(templates[static_cast<std::size_t>(index)].Get(), Vector3(0.0f, -1.0f, 0.0f),
                                        Quaternion::Euler(0.0f, -14.0f, 0.0f));
        currShownCharacter = shown;
        currShownCharacterTrfm = shown->transform();
        // Body parts are found by their position among the children, so they are looked up before
        // stitching adds garments there.
        SetBodyPartsReferences();
        Transform* root = shown->transform();
        // Each preview is a fresh copy of its template, so the chosen height has to be applied
        // again.
        if (Transform* body = Child(root, 0)) body->SetLocalScale(Vector3::one() * inputCharHeight);
        // Garments made for the same bones are dressed onto the preview's skeleton.
        // The garments are picked first: each stitched copy joins the same children.
        std::vector<GameObject*> garments;
        // Only the first six children are candidates. PlayerSkin and children without an Animator
        // are not garments and stay as they are.
        for (std::size_t i = 0; i < 6 && i < root->childCount(); ++i) {
            GameObject* child = root->GetChild(i)->gameObject();
            if (child->name == "PlayerSkin" || child->GetComponent<Animator>() == nullptr) continue;
            garments.push_back(child);
        }
        Stitcher stitcher;
        // The stitched copy takes the garment's place on the preview, so the original is destroyed
        // once it has been read.
        for (GameObject* garment : garments) {
            stitcher.Stitch(garment, shown);
            Destroy(garment);
        }
        StartCoroutine(RefreshAllAttributes());
        if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->ViewCharacter();
        CheckIfOccupationLocked();
    } catch (const std::exception& e) {
        Warn("Cannot set occupation", std::string("Error setting character occupation\n") + e.what());
    }
}

// Fills only references that are still empty, so the setters can call it before each change. A
// renderer found here gets the current skin tone at once, and a missing child leaves its reference
// empty.
void CharacterCreationManager::SetBodyPartsReferences()
{
    Transform* root = currShownCharacterTrfm.Get();
    if (root == nullptr) return;
    auto part = [&](Ref<Renderer>& ref, int child) {
        if (ref) return;
        if (Transform* t = Child(root, child)) {
            ref = t->gameObject()->GetComponent<Renderer>();
            SetMainColor(ref.Get(), inputCharSkinTone);
        }
    };
    part(currShownCharMesh_Head, 1);
    part(currShownCharMesh_UpperBody, 2);
    part(currShownCharMesh_LowerBody, 3);
    // Walks from the root to its first child, that one's first child, its third child and then the
    // first child again. If a step is missing the reference stays empty, and the style setters
    // warn and stop.
    if (!_currshowncharhead) _currshowncharhead = Child(Child(Child(Child(root, 0), 0), 2), 0);
}

// Reapplies the stored choices after the frame ends. Several refreshes may be queued in one frame;
// each reads the fields as they are when it resumes, so running it again settles on the same
// choices.
Routine CharacterCreationManager::RefreshAllAttributes()
{
    co_await WaitForEndOfFrame();
    SetNewCharacterHair(_lasthairinput);
    SetNewCharacterEyes(_lasteyesinput);
    SetNewCharacterEyebrows(_lasteyebrowsinput);
    SetNewCharacterSkinTone(inputCharSkinTone);
    SetNewCharacterHairColor(inputCharHairColor);
    RefreshSelectors();
    // The style and hair colour setters each call ViewHair, so ViewCharacter comes last to decide
    // the view the menu ends on.
    if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->ViewCharacter();
}

// Replaces the model worn in one slot and records the style's name for saving. An index outside
// the list, or an empty entry, leaves the slot bare; the name then becomes "None" if
// noneWhenOutside is set and otherwise stays as it was.
void CharacterCreationManager::ShowStyle(const StyleList& list, int index, Ref<GameObject>& shown, std::string& name,
                                         bool noneWhenOutside)
{
    if (GameObject* old = shown.Get()) Destroy(old);
    shown = nullptr;
    const bool inside = index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<std::size_t>(index)];
    if (!inside) {
        if (noneWhenOutside) name = "None";
        return;
    }
    const ClothingItem& style = *list[static_cast<std::size_t>(index)];
    name = style.itemName;
    // A style without a model still counts as chosen: its name is already stored and nothing is
    // shown.
    if (GameObject* model = style.clothingObject.Get()) {
        GameObject* copy = Instantiate(model, _currshowncharhead.Get(), false);
        copy->transform()->SetLocalPosition(Vector3::zero());
        copy->transform()->SetLocalRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));
        shown = copy;
    }
}

void CharacterCreationManager::SetNewCharacterHair(int index)
{
    try {
        // The index is stored before the head is checked, so a choice made without a preview is
        // applied by the next refresh.
        _lasthairinput = index;
        SetBodyPartsReferences();
        if (!_currshowncharhead) {
            Warn("Cannot set hair style", "Error setting character hair style. Character head reference is null");
            return;
        }
        const StyleList& list = HairStyles();
        ShowStyle(list, index, currShownHairMesh, inputCharHairStyle, true);
        const auto& heads = inputCharGender == 0 ? maleHeadMeshForOverlapFix : femaleHeadMeshForOverlapFix;
        // "None" sits one past the last style. With 8 styles, index 8 picks head mesh 0 and
        // indexes 0 to 7 pick mesh 1. The selector is built from the male list, so the female list
        // must have the same length for this to hold.
        const std::size_t head = index == static_cast<int>(list.size()) ? 0 : 1;
        if (head < heads.size()) SetHeadMesh(currShownCharMesh_Head.Get(), heads[head]);
        // The hair is a fresh copy of the style's model, so the chosen colour has to be put on it
        // again.
        SetNewCharacterHairColor(inputCharHairColor);
        if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->ViewHair();
    } catch (const std::exception& e) {
        Warn("Cannot set hair style", std::string("Error setting character hair style\n") + e.what());
    }
}

// Follows the same order as the hair setter but has no "None" choice: an index outside the list
// removes the eyes model and keeps the previous name. The eyebrows setter works the same way.
void CharacterCreationManager::SetNewCharacterEyes(int index)
{
    try {
        _lasteyesinput = index;
        SetBodyPartsReferences();
        if (!_currshowncharhead) {
            Warn("Cannot set eyes", "Error setting character eyes. Character head reference is null");
            return;
        }
        ShowStyle(EyesStyles(), index, currShownEyesMesh, inputCharEyesStyle, false);
        if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->ViewHair();
    } catch (const std::exception& e) {
        Warn("Cannot set eyes", std::string("Error setting character eyes\n") + e.what());
    }
}

void CharacterCreationManager::SetNewCharacterEyebrows(int index)
{
    try {
        _lasteyebrowsinput = index;
        SetBodyPartsReferences();
        if (!_currshowncharhead) {
            Warn("Cannot set eyebrows", "Error setting character eyebrows. Character head reference is null");
            return;
        }
        ShowStyle(EyebrowsStyles(), index, currShownEyebrowsMesh, inputCharEyebrowsStyle, false);
        if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->ViewHair();
    } catch (const std::exception& e) {
        Warn("Cannot set eyebrows", std::string("Error setting character eyebrows\n") + e.what());
    }
}

void CharacterCreationManager::TintBody(const Color& c)
{
    SetMainColor(currShownCharMesh_LowerBody.Get(), c);
    SetMainColor(currShownCharMesh_UpperBody.Get(), c);
    SetMainColor(currShownCharMesh_Head.Get(), c);
}

void CharacterCreationManager::SetNewCharacterSkinTone(const Color& skinTone)
{
    try {
        // Parts are looked up before tinting, so one that has only just become available is
        // coloured too.
        SetBodyPartsReferences();
        inputCharSkinTone = skinTone;
        TintBody(skinTone);
        if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->ViewCharacter();
    } catch (const std::exception& e) {
        Warn("Cannot set skin tone", std::string("Error setting character Skin tone\n") + e.what());
    }
}

void CharacterCreationManager::SetNewCharacterHairColor(const Color& hairColor)
{
    try {
        // The colour is kept even when no hair is shown, and SetNewCharacterHair applies it to the
        // next one.
        inputCharHairColor = hairColor;
        if (GameObject* hair = currShownHairMesh.Get())
            if (auto* r = hair->GetComponentInChildren<Renderer>(true)) SetMainColor(r, hairColor);
        if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->ViewHair();
    } catch (const std::exception& e) {
        Warn("Cannot hair color", std::string("Error setting character hair color\n") + e.what());
    }
}

void CharacterCreationManager::SetNewCharacterHeight()
{
    // The slider moves the scale around 1: a value of 0 gives 1.0, 2 gives 1.2 and -1 gives 0.9.
    // Without a slider the last height is used.
    if (const Slider* slider = heightInputSlider.Get()) inputCharHeight = slider->value() * 0.1f + 1.0f;
    if (Transform* body = Child(currShownCharacterTrfm.Get(), 0)) body->SetLocalScale(Vector3::one() * inputCharHeight);
}

void CharacterCreationManager::SetNewCharacterName(const std::string& name)
{
    // An empty entry is refused and the earlier name stays. The check against existing characters
    // and worlds waits until SaveNewCharacter.
    if (name.empty()) {
        if (ToolTipManager* tips = ToolTipManager::Instance.Get())
            tips->ShowToolTip("Please enter a valid name!", "", 2.0f, ToolTipManager::UiClickType::None);
        return;
    }
    inputCharName = name;
}

void CharacterCreationManager::RefreshSelectors()
{
    // The option names come from the male lists; the female ones hold the same styles in the
    // same order.
    auto styleNames = [](const StyleList& list) {
        std::vector<std::string> names;
        for (const auto& style : list) {
            // "M_Hair_Short" shows as "Hair Short": the gender letter and separators go.
            std::string name = style && !style->itemName.empty() ? style->itemName.substr(1) : std::string();
            std::replace(name.begin(), name.end(), '_', ' ');
            // "M_Hair_Short" has become " Hair Short" by now, so the leading blank is cut. An
            // empty list slot or a name with nothing left still adds an empty text, which keeps
            // option positions equal to style indexes.
            const auto first = name.find_first_not_of(' ');
            names.push_back(first == std::string::npos ? std::string() : name.substr(first));
        }
        return names;
    };
    Ref<CharacterCreationManager> self = this;
    auto bind = [&](ArraySelectionButton* selector, void (CharacterCreationManager::*set)(int),
                    const std::vector<std::string>& names, int current) {
        if (selector == nullptr) return;
        selector->RegisterListener(this, [self, set](int index) {
            CharacterCreationManager* me = self.Get();
            // Changes made while PointSelector is stepping are ignored. Passed on, they would
            // reach the gender and occupation setters, which rebuild the preview and queue another
            // refresh.
            if (me != nullptr && !me->m_PointingSelectors) (me->*set)(index);
        });
        selector->SetOptions(names);
        PointSelector(selector, current);
    };
    bind(GenderSelector.Get(), &CharacterCreationManager::SetNewCharacterGender, {"Male", "Female"}, inputCharGender);
    std::vector<std::string> occupations;
    for (int i = 0; i < OccupationCount(); ++i) occupations.push_back(OccupationName(i));
    bind(OccupationSelector.Get(), &CharacterCreationManager::SetNewCharacterOccupation, occupations,
         inputCharOccupation);
    std::vector<std::string> hair = styleNames(HairStyles_Male);
    // Being added last gives this option the index equal to the number of styles, the value
    // SetNewCharacterHair tests for.
    hair.emplace_back("None");
    bind(HairStyleSelector.Get(), &CharacterCreationManager::SetNewCharacterHair, hair, _lasthairinput);
    bind(EyesStyleSelector.Get(), &CharacterCreationManager::SetNewCharacterEyes, styleNames(EyesStyles_Male),
         _lasteyesinput);
    bind(EyebrowsStyleSelector.Get(), &CharacterCreationManager::SetNewCharacterEyebrows,
         styleNames(EyebrowsStyles_Male), _lasteyebrowsinput);
}

// Brings the selector to a stored choice without running its setter. The selector must not be
// null, which bind has checked, and an index outside the options leaves it where it is.
void CharacterCreationManager::PointSelector(ArraySelectionButton* selector, int index)
{
    const int count = static_cast<int>(selector->Names.size());
    if (index < 0 || index >= count) return;
    m_PointingSelectors = true;
    // At most count steps are made, so the loop ends even if the wanted index never comes up.
    for (int step = 0; step < count && selector->CurrentIndex() != index; ++step) selector->Increment();
    m_PointingSelectors = false;
}

// Works out the lock from the selected occupation's name and shows the unlock button to match. It
// has to run again whenever the selection or the locked list changes, because SaveNewCharacter
// relies on the result.
void CharacterCreationManager::CheckIfOccupationLocked()
{
    const std::string name = OccupationName(inputCharOccupation);
    _isOccupationLocked = std::find(_lockedOccupations.begin(), _lockedOccupations.end(), name) != _lockedOccupations.end();
    if (GameObject* button = UnlockOccupationButton.Get()) button->SetActive(_isOccupationLocked);
}

void CharacterCreationManager::UnlockSelectedOccupation()
{
    UIExtrasController* extras = UIExtrasController::Instance();
    if (extras == nullptr) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot unlock occupation", "UI Extras instance does not exist",
                         {}, gameObject()->name);
        return;
    }
    // This only asks. Yes leads to UnlockOccupationBegin and a rewarded ad, and the lock goes when
    // the ads service later raises OnRewardAdSuccess. No changes nothing.
    Ref<CharacterCreationManager> self = this;
    extras->DisplayUIToast(
        "Unlock Occupation", "Watch ads to unlock [" + OccupationName(inputCharOccupation) + "]?",
        UIToastType::ToastType::YesNo,
        [self] {
            if (CharacterCreationManager* me = self.Get()) me->UnlockOccupationBegin();
        },
        [] {});
}

void CharacterCreationManager::UnlockOccupationBegin()
{
    if (AdManager* ads = AdManager::Instance.Get()) ads->ShowRewardedAd(RewardType::Reward::MilitaryOccupation);
}

void CharacterCreationManager::UnlockOccupationSuccess(RewardType::Reward Reward)
{
    // The event carries every kind of reward, so a SupportGift must not unlock an occupation.
    if (Reward != RewardType::Reward::MilitaryOccupation) return;
    std::erase(_lockedOccupations, std::string("Military"));
    CheckIfOccupationLocked();
}

std::string CharacterCreationManager::ToHex(const Color& c)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (float v : {c.r, c.g, c.b}) {
        // NaN and infinity become 0 before rounding, and the clamp keeps n within two hex digits:
        // 1.5 ends as 255, or FF. For example 0.2 gives 51, which is 3 * 16 + 3 and so 33. Red 1,
        // green 0.8 and blue 0.2 give FFCC33; alpha is left out.
        const float scaled = std::isfinite(v) ? v * 255.0f : 0.0f;
        const int n = std::clamp(Mathf::RoundToInt(scaled), 0, 255);
        out += digits[n / 16];
        out += digits[n % 16];
    }
    return out;
}

// Starting clothes by occupation, matched without regard to case. A null entry means nothing is
// worn in that slot, and an occupation that is not in the table gets three nulls.
CharacterCreationManager::OccupationClothes CharacterCreationManager::ClothesOf(std::string_view occupation)
{
    static const std::pair<const char*, OccupationClothes> table[] = {
        {"Farmer", {"FarmerHat", "FarmerShirt", "FarmerPants"}},
        {"Police", {nullptr, "PoliceShirt", "PolicePants"}},
        {"Mechanic", {nullptr, "GrayUndershirt", "BlackShorts"}},
        {"Nurse", {nullptr, "WhiteShirt", "WhitePants"}},
        {"Military", {nullptr, "MilitaryShirt", "MilitaryPants"}},
    };
    for (const auto& [name, clothes] : table)
        if (SameIgnoringCase(name, occupation)) return clothes;
    return {nullptr, nullptr, nullptr};
}

bool CharacterCreationManager::SaveNewCharacter()
{
    ToolTipManager* tips = ToolTipManager::Instance.Get();
    // Returning false lets each check show its message and leave in one statement. Without a
    // tooltip manager the save is still refused, just silently.
    auto refuse = [tips](const char* title, const char* body) {
        if (tips != nullptr) tips->ShowToolTip(title, body, ToolTipManager::UiClickType::Error);
        return false;
    };
    // All refusals come before the first write, so a refused save neither uses up an index nor
    // creates objects.
    CheckIfOccupationLocked();
    if (_isOccupationLocked) return refuse("Occupation is locked", "<b>Unlock</b> the selected occupation first");

    std::vector<std::string> characters, worlds;
    if (const ChooseCharacterManager* chooser = ChooseCharacterManager::Instance.Get()) {
        characters = chooser->SavedCharacters;
        worlds = chooser->SavedWorlds;
    }
    // The listing on disk counts too, so a name is never checked against a list older than the files.
    if (auto c = GameSavingManager::GetAllCharacters()) characters.insert(characters.end(), c->begin(), c->end());
    if (auto w = GameSavingManager::GetAllWorlds()) worlds.insert(worlds.end(), w->begin(), w->end());
    // One trimmed name serves the check, the character info and the saver, so the three cannot
    // differ.
    const std::string name = CharacterNames::Trim(inputCharName);
    switch (CharacterNames::Check(name, characters, worlds)) {
    case CharacterNames::Refusal::Duplicate: return refuse("Character name already exists", "Please choose another name");
    case CharacterNames::Refusal::Invalid: return refuse("Please enter a valid name.", "");
    case CharacterNames::Refusal::None: break;
    }

    // The index stays the character's own: the count moves on at once, whatever follows.
    const int index = std::max(0, PlayerPrefs::GetInt("CharactersCount", 0));
    PlayerPrefs::SetInt("CharactersCount", index + 1);

    GameObject* holder = GameObject::Create("NewCharacter");
    holder->transform()->SetParent(transform(), false);
    auto* health = holder->AddComponent<PlayerHealth>();
    health->currentHealth = health->maxHealth;
    health->currentStamina = health->maxStamina;
    health->isDead = false;

    const std::string occupation = OccupationName(inputCharOccupation);
    CharacterInfo info;
    info.Name = name;
    info.Gender = inputCharGender;
    info.HairStyle = inputCharHairStyle;
    info.EyesStyle = inputCharEyesStyle;
    info.EyebrowsStyle = inputCharEyebrowsStyle;
    info.HairColor = ToHex(inputCharHairColor);
    info.SkinColor = ToHex(inputCharSkinTone);
    info.Occupation = occupation;
    const OccupationClothes clothes = ClothesOf(occupation);
    // An id of -1 stands for no item, both for an empty slot and when there is no item database.
    auto id = [](const char* item) {
        const ItemDatabase* db = ItemDatabase::Instance.Get();
        return item != nullptr && db != nullptr ? db->GetItemID(item) : -1;
    };
    info.Clothing_Head = id(clothes.Head);
    info.Clothing_Shirt = id(clothes.Shirt);
    info.Clothing_Pants = id(clothes.Pants);

    // The saver keeps its own copy of the names, so it writes well after this hub is gone.
    GameObject* temporary = GameObject::Create("NewCharacterHub");
    auto* hub = temporary->AddComponent<GameSavingManager>();
    // The hub must have its name before the saver is initialised from it, and it can be destroyed
    // only after that.
    hub->SetManagerReferences(nullptr, nullptr, name, "");
    auto* saver = holder->AddComponent<PlayerDataSaver>();
    saver->InitializeSaver(hub);
    saver->SetNamesLoaded(name, "");
    Destroy(temporary);

    if (MainMenuManager* menu = MainMenuManager::Instance.Get()) menu->OpenNewWorldScreen();
    // The pointer to info is good only during this call, since info is a local. The saver and
    // health sit on holder, which is why holder, unlike the temporary hub, is not destroyed here.
    if (ChooseCharacterManager* chooser = ChooseCharacterManager::Instance.Get())
        chooser->ChooseCharacter(name, index, occupation, saver, health, &info);
    return true;
}
