#include "content/Content.h"
#include "core/common/EngineSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/ads/AdManager.h"
#include "engine/animation/Skeleton.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "menus/character/CharacterCreationManager.h"
#include "menus/character/SkinTone_Slot.h"
#include "menus/character/StitchClothes.h"
#include "menus/character/SwipeRotatePlayer.h"
#include "menus/choosecharacter/ChooseCharacterManager.h"
#include "menus/info/GameProgressScreenManager.h"
#include "menus/choosecharacter/ChooseCharacter_ClicksCaller.h"
#include "menus/mainmenu/MainMenuCamController.h"
#include "menus/mainmenu/MainMenuManager.h"
#include "menus/settings/SettingsManager.h"
#include "menus/world/WorldCreationManager.h"
#include "support/EngineFixture.h"
#include "support/TestEnvironment.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

using namespace Engine;
namespace fs = std::filesystem;

// The real menu scene, stepped frame by frame in a data folder of its own.
class MenuSceneTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        folder = TestSupport::ProcessDataFolder() / "menus";
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder);
        FileSystem::SetDataFolder(folder);
        PlayerPrefs::ResetForTesting();
        PlayerPrefs::Load();
        Random::InitState(1);
        clock = std::make_shared<ManualClock>();
        Time::SetClock(clock);
        Global::RegisterEngineSettings();
        Screen::Reset(1280, 720);
        Input::Reset();
        Content::RegisterAll();
        SceneManager::LoadSceneImmediate(1);
        Step(3);
        menu = MainMenuManager::Instance.Get();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        FileSystem::SetDataFolder(TestSupport::ProcessDataFolder());
        PlayerPrefs::ResetForTesting();
    }
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(1.0f / 60.0f);
            Runtime::Step(1.0f / 60.0f);
        }
    }
    static bool On(const Ref<RectTransform>& screen) { return screen && screen->gameObject()->activeSelf(); }
    fs::path Save(const std::string& rel) const { return folder / "SaveData" / rel; }
    void WriteRecord(const std::string& rel, const nlohmann::json& j) const
    {
        fs::create_directories(Save(rel).parent_path());
        ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Save(rel), j.dump()));
    }
    CharacterCreationManager* OpenCreator()
    {
        menu->OpenChooseCharacterScreen();
        Step(10);
        CharacterCreationManager* creator = CharacterCreationManager::Instance.Get();
        creator->CreateNewCharacter();
        Step(10);
        return creator;
    }

    fs::path folder;
    std::shared_ptr<ManualClock> clock;
    MainMenuManager* menu = nullptr;
};

TEST_F(MenuSceneTest, ScreenSwitchesAreTogglesWithTheirCameraPoses)
{
    MainMenuCamController* cam = MainMenuCamController::Instance.Get();
    ASSERT_NE(cam, nullptr);
    menu->OpenSettings();
    Step(20);
    EXPECT_TRUE(On(menu->settingsScreenTrfm));
    EXPECT_FALSE(On(menu->mainScreenTrfm));
    EXPECT_EQ(cam->targetPos, menu->camPos_Settings);
    EXPECT_EQ(menu->settingsScreenTrfm->localPosition(), Vector3::zero()) << "a settled screen stands at the centre";

    menu->OpenSettings();   // pressed again: back
    EXPECT_EQ(menu->moveScreenUpExit.size(), 1u) << "going back, screens leave upwards";
    Step(20);
    EXPECT_TRUE(On(menu->mainScreenTrfm));
    EXPECT_FALSE(On(menu->settingsScreenTrfm));
    EXPECT_EQ(cam->targetPos, menu->camPos_Initial);

    CharacterCreationManager* creator = OpenCreator();
    EXPECT_TRUE(On(menu->charCustomizeScreenTrfm));
    ASSERT_TRUE(creator->currShownCharacter);
    EXPECT_EQ(creator->currShownCharacter->transform()->position(), Vector3(0.0f, -1.0f, 0.0f));
    menu->CustomizeCharacter();   // back from creation
    Step(20);
    EXPECT_TRUE(On(menu->chooseCharacterScreenTrfm));
    EXPECT_EQ(cam->targetPos, menu->camPos_Initial) << "back from creation goes to the Initial pose";
    EXPECT_FALSE(creator->currShownCharacter) << "leaving creation destroys the preview";
}

TEST_F(MenuSceneTest, TheCreatorLooksAndTheMilitaryLock)
{
    CharacterCreationManager* creator = OpenCreator();
    ASSERT_EQ(creator->OccupationCount(), 5);
    EXPECT_EQ(creator->OccupationName(0), "Farmer");
    EXPECT_EQ(creator->inputCharHairStyle, "M_Hair_Buzz") << "hair 1 is the starting style";
    creator->SetNewCharacterHair(static_cast<int>(creator->HairStyles().size()));
    EXPECT_EQ(creator->inputCharHairStyle, "None");
    EXPECT_FALSE(creator->currShownHairMesh);

    creator->SetNewCharacterOccupation(4);
    EXPECT_TRUE(creator->_isOccupationLocked);
    EXPECT_TRUE(creator->UnlockOccupationButton->activeSelf());
    creator->inputCharName = "Ana";
    EXPECT_FALSE(creator->SaveNewCharacter()) << "a locked occupation is refused";
    AdManager::Instance->OnRewardAdSuccess.Raise(RewardType::Reward::SupportGift);
    EXPECT_TRUE(creator->_isOccupationLocked) << "a support gift unlocks nothing";
    AdManager::Instance->OnRewardAdSuccess.Raise(RewardType::Reward::MilitaryOccupation);
    EXPECT_FALSE(creator->_isOccupationLocked);
    EXPECT_FALSE(creator->UnlockOccupationButton->activeSelf());
    EXPECT_TRUE(creator->SaveNewCharacter());
}

TEST_F(MenuSceneTest, ANewCharacterIsHandedOverAndWrittenOnlyWhenItsWorldIsMade)
{
    PlayerPrefs::SetInt("CharactersCount", 4);
    CharacterCreationManager* creator = OpenCreator();
    creator->SetNewCharacterName(" Ana ");
    ASSERT_TRUE(creator->SaveNewCharacter());
    Step(20);
    EXPECT_TRUE(On(menu->newWorldScreenTrfm));
    EXPECT_EQ(PlayerPrefs::GetString("CharacterNameToLoad"), "Ana");
    EXPECT_EQ(PlayerPrefs::GetString("CharOccupationToLoad"), "Farmer");
    EXPECT_EQ(PlayerPrefs::GetInt("CharacterIndexToLoad", -1), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("CharactersCount", -1), 5) << "creation takes the count at once";
    EXPECT_TRUE(ChooseCharacterManager::Instance->HasQueuedSave());
    EXPECT_FALSE(fs::exists(Save("plyr/Ana/plyrnf.json"))) << "nothing is written before the world";

    // Back to the list: the queued save is dropped and nothing was written.
    menu->OpenChooseCharacterScreen();
    Step(20);
    EXPECT_FALSE(ChooseCharacterManager::Instance->HasQueuedSave());
    Step(5);
    EXPECT_FALSE(fs::exists(Save("plyr/Ana")));

    creator = OpenCreator();
    creator->SetNewCharacterName("Ana");
    ASSERT_TRUE(creator->SaveNewCharacter());
    WorldCreationManager* world = WorldCreationManager::Instance.Get();
    world->SetWorld(2);
    world->SetDifficulty(1);
    ASSERT_TRUE(world->SaveNewWorld());
    Step(2);

    auto player = FileSystem::ReadAllText(Save("plyr/Ana/plyrnf.json"));
    ASSERT_TRUE(player);
    const auto p = nlohmann::json::parse(*player);
    EXPECT_EQ(p["Name"], "Ana");
    EXPECT_EQ(p["Occupation"], "Farmer");
    EXPECT_EQ(p["HairColor"], "3A3535");
    EXPECT_EQ(p["CharacterIndex"], 5);
    EXPECT_GE(p["Clothing_Shirt"].get<int>(), 0) << "the farmer's shirt";
    for (const char* vital : {"Health", "Hunger", "Thirst", "Stamina", "Breath"})
        EXPECT_EQ(p[std::string("Current") + vital], p[std::string("max") + vital]) << "a new character starts full: " << vital;
    EXPECT_GT(p["CurrentTemperature"].get<float>(), 30.0f) << "a new character starts warm";
    auto record = FileSystem::ReadAllText(Save("wrld/Ana/wrldnf.json"));
    ASSERT_TRUE(record);
    const auto w = nlohmann::json::parse(*record);
    EXPECT_EQ(w["WorldPlace"], "2");
    EXPECT_EQ(w["Difficulty"], 1);
    EXPECT_EQ(w["TotalDays"], 0);
    EXPECT_FLOAT_EQ(w["CurrentTime"].get<float>(), 45.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("WorldMapToLoad", -1), 2);
}

TEST_F(MenuSceneTest, TheListEntersAndDeletesCharacters)
{
    WriteRecord("plyr/Ana/plyrnf.json", {{"Name", "Ana"}, {"CharacterIndex", 7}});
    WriteRecord("wrld/Ana/wrldnf.json", {{"WorldName", "Ana"}, {"WorldPlace", "2"}, {"TotalDays", 3}});
    WriteRecord("plyr/Bo/plyrnf.json", {{"Name", "Bo"}});
    WriteRecord("wrld/Bo/wrldnf.json", std::string("{broken"));
    WriteRecord("Backups/Ana/20240101000000000/plyr/Ana/plyrnf.json", {{"Name", "Ana"}});
    PlayerPrefs::SetInt("CharactersCount", 9);

    menu->OpenChooseCharacterScreen();
    Step(5);
    ChooseCharacterManager* chooser = ChooseCharacterManager::Instance.Get();
    std::vector<ChooseCharacter_ClicksCaller*> entries;
    for (std::size_t i = 0; i < chooser->SlotsHolder->childCount(); ++i)
        entries.push_back(chooser->SlotsHolder->GetChild(i)->gameObject()->GetComponent<ChooseCharacter_ClicksCaller>());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->CharacterName, "Ana");
    EXPECT_EQ(entries[0]->Index, 7) << "the record keeps its index";
    EXPECT_EQ(entries[0]->WorldToLoad, 2);
    EXPECT_NE(entries[0]->WorldDataText->text.find("Day no.    : 3"), std::string::npos);
    EXPECT_EQ(entries[1]->Index, 9) << "a record without an index takes the next count";
    EXPECT_EQ(entries[1]->WorldToLoad, 0) << "a damaged world record enters map 0";
    EXPECT_TRUE(entries[1]->WorldDataText->text.empty());

    entries[1]->DeleteCharacter();
    ASSERT_NE(chooser->DeletePopUp(), nullptr);
    EXPECT_TRUE(fs::exists(Save("plyr/Bo"))) << "only a confirmed delete removes files";
    chooser->DeleteCharacterApproved();
    Step(3);
    EXPECT_FALSE(fs::exists(Save("plyr/Bo")));
    EXPECT_FALSE(fs::exists(Save("wrld/Bo")));
    EXPECT_TRUE(fs::exists(Save("plyr/Ana")));
    EXPECT_TRUE(fs::exists(Save("Backups/Ana")));

    chooser->DeleteCharacter("Ana", 7);
    chooser->DeleteCharacterApproved();
    Step(3);
    EXPECT_FALSE(fs::exists(Save("Backups/Ana"))) << "the character's backups go with it";
    EXPECT_EQ(chooser->SlotsHolder->childCount(), 0u);
}

TEST_F(MenuSceneTest, ATypedWorldNameOfAWorldOnDiskIsRefusedBeforeAnythingIsWritten)
{
    WriteRecord("wrld/Bo/wrldnf.json", {{"WorldName", "Bo"}, {"WorldPlace", "1"}});
    CharacterCreationManager* creator = OpenCreator();
    creator->SetNewCharacterName("Ana");
    ASSERT_TRUE(creator->SaveNewCharacter());
    Step(20);
    WorldCreationManager* world = WorldCreationManager::Instance.Get();
    ASSERT_NE(world, nullptr);

    struct Case {
        const char* typed;
        bool taken;
    };
    // Names are compared by their folder, exactly: letter case counts, blanks at the ends do not.
    const Case cases[] = {{"Bo", true}, {" Bo ", true}, {"bo", false}, {"", false}, {"  ", false}, {"Ana", false}};
    for (const Case& c : cases) EXPECT_EQ(WorldCreationManager::WorldNameTaken(c.typed), c.taken) << c.typed;

    world->SetNewWorldName("Bo");
    EXPECT_FALSE(world->SaveNewWorld()) << "a world folder of the typed name exists";
    Step(2);
    EXPECT_FALSE(fs::exists(Save("wrld/Ana"))) << "a refused world writes nothing";
    EXPECT_FALSE(fs::exists(Save("plyr/Ana")));
    EXPECT_TRUE(ChooseCharacterManager::Instance->HasQueuedSave()) << "the new character waits for another name";
    const auto bo = FileSystem::ReadAllText(Save("wrld/Bo/wrldnf.json"));
    ASSERT_TRUE(bo);
    EXPECT_EQ(nlohmann::json::parse(*bo)["WorldPlace"], "1") << "the other world is left alone";

    world->SetNewWorldName("Bo's farm");
    ASSERT_TRUE(world->SaveNewWorld());
    Step(2);
    EXPECT_TRUE(fs::exists(Save("wrld/Ana/wrldnf.json"))) << "the world is named after its character";
    EXPECT_TRUE(fs::exists(Save("plyr/Ana/plyrnf.json")));
}

// The garments of a preview: stitched copies under its root, bound to its own bones.
std::vector<GameObject*> Garments(Transform* preview)
{
    std::vector<GameObject*> out;
    for (std::size_t i = 0; i < preview->childCount(); ++i) {
        GameObject* child = preview->GetChild(i)->gameObject();
        if (!child->GetComponentsInChildren<BoneBinding>(true).empty()) out.push_back(child);
    }
    return out;
}

bool Inside(const Transform* t, const Transform* root)
{
    for (; t != nullptr; t = t->parent())
        if (t == root) return true;
    return false;
}

TEST_F(MenuSceneTest, EachPreviewWearsItsOccupationsGarmentOnItsOwnSkeleton)
{
    CharacterCreationManager* creator = OpenCreator();
    struct Case {
        int occupation;
        const char* garment;
        const char* bone;
    };
    const Case cases[] = {{0, "FarmerHat", "Head"}, {1, "PoliceCap", "Head"}, {2, "ToolBelt", "Hips"},
                          {3, "NurseCap", "Head"},  {4, "Helmet", "Head"}};
    for (int gender : {0, 1}) {
        for (const Case& c : cases) {
            creator->inputCharGender = gender;
            creator->SetNewCharacterOccupation(c.occupation);
            Step(2);
            Transform* preview = creator->currShownCharacterTrfm.Get();
            ASSERT_NE(preview, nullptr);
            const std::vector<GameObject*> garments = Garments(preview);
            ASSERT_EQ(garments.size(), 1u) << c.garment << ": the loose garment is gone, one copy stays";
            EXPECT_EQ(garments[0]->name, c.garment);
            BoneBinding* binding = garments[0]->GetComponentsInChildren<BoneBinding>(true).front();
            ASSERT_TRUE(binding->rootBone) << c.garment;
            EXPECT_EQ(binding->rootBone->gameObject()->name, c.bone);
            EXPECT_TRUE(Inside(binding->rootBone.Get(), preview->GetChild(0))) << c.garment << " follows the preview's skeleton";
            if (std::string(c.bone) == "Head") {
                EXPECT_EQ(binding->rootBone.Get(), creator->_currshowncharhead.Get());
            }
        }
    }
}

TEST_F(MenuSceneTest, DraggingTurnsThePreviewByTheDragSpreadOverFramesAndSwatchesColourIt)
{
    CharacterCreationManager* creator = OpenCreator();
    auto* area = menu->charCustomizeScreenTrfm->GetComponentInChildren<SwipeRotatePlayer>();
    ASSERT_NE(area, nullptr);
    auto* rect = area->GetComponent<RectTransform>();
    const Vector2 centre = RectTransformUtility::WorldToScreenPoint(nullptr, rect->position());
    Vector2 from, to;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, centre, nullptr, from));
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, centre + Vector2(60.0f, 0.0f), nullptr, to));
    const float drag = to.x - from.x;
    ASSERT_GT(drag, 1.0f);

    Transform* preview = creator->currShownCharacterTrfm.Get();
    const float yawBefore = preview->eulerAngles().y;
    PointerEventData ped;
    ped.position = centre;
    area->OnBeginDrag(ped);
    ped.position = centre + Vector2(60.0f, 0.0f);
    area->OnDrag(ped);
    Step(1);
    const float firstFrame = std::remainder(preview->eulerAngles().y - yawBefore, 360.0f);
    EXPECT_NEAR(firstFrame, -drag * 0.5f, 0.05f) << "half of the drag on the first frame";
    Step(40);
    EXPECT_NEAR(std::remainder(preview->eulerAngles().y - yawBefore, 360.0f), -drag, 0.05f)
        << "the whole drag in degrees, then the model rests";

    // Swatches pass their own image's colour on.
    std::vector<SkinTone_Slot*> skin, hair;
    for (SkinTone_Slot* slot : menu->charCustomizeScreenTrfm->GetComponentsInChildren<SkinTone_Slot>())
        (slot->gameObject()->name == "SkinTone" ? skin : hair).push_back(slot);
    ASSERT_GE(skin.size(), 3u);
    ASSERT_GE(hair.size(), 2u);
    skin[2]->GetComponent<Button>()->onClick.Raise();
    EXPECT_EQ(creator->inputCharSkinTone, skin[2]->GetComponent<Image>()->color);
    hair[1]->GetComponent<Button>()->onClick.Raise();
    EXPECT_EQ(creator->inputCharHairColor, hair[1]->GetComponent<Image>()->color);
    EXPECT_NE(CharacterCreationManager::ToHex(creator->inputCharHairColor), "3A3535");
}

TEST_F(MenuSceneTest, AFixedAvatarIsDressedOnceAndItsLooseGarmentsGo)
{
    GameObject* avatar = GameObject::Create("Avatar");
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(avatar->transform(), false);
    head->transform()->SetLocalPosition({0.0f, 1.7f, 0.0f});
    auto garment = [](const std::string& name) {
        GameObject* g = GameObject::Create(name);
        GameObject* bone = GameObject::Create("Head");
        bone->transform()->SetParent(g->transform(), false);
        auto* binding = g->AddComponent<BoneBinding>();
        binding->bones = {bone->transform()};
        binding->rootBone = bone->transform();
        return g;
    };
    Ref<GameObject> hat = garment("Hat");
    Ref<GameObject> scarf = garment("Scarf");
    GameObject* holder = GameObject::Create("Dresser");
    auto* dresser = holder->AddComponent<StitchClothes>();
    dresser->myAvatar = avatar;
    dresser->clothes = {hat, Ref<GameObject>(), scarf};
    Step(2);
    EXPECT_FALSE(hat) << "the loose garment is removed";
    EXPECT_FALSE(scarf);
    std::vector<BoneBinding*> bindings = avatar->GetComponentsInChildren<BoneBinding>(true);
    ASSERT_EQ(bindings.size(), 2u) << "an empty entry is skipped";
    for (BoneBinding* b : bindings) EXPECT_EQ(b->rootBone.Get(), head->transform());
}

Button* FindButton(Component* root, const std::string& name)
{
    for (Button* b : root->GetComponentsInChildren<Button>(true))
        if (b->gameObject()->name == name) return b;
    return nullptr;
}

TEST_F(MenuSceneTest, TheProgressScreenShowsTheCountersAndCarriesAnAdWhileOpen)
{
    PlayerPrefs::SetInt("TotalPlayTime", 125);
    PlayerPrefs::SetInt("TotalDaysSurvived", 3);
    PlayerPrefs::SetInt("ZombieKills", 7);
    PlayerPrefs::SetInt("AcceptDataCollection_GDPR", 1);
    AdManager* ads = AdManager::Instance.Get();
    ASSERT_NE(ads, nullptr);
    ads->SetupAdsBegin();
    Step(6);

    Button* open = FindButton(menu->mainScreenTrfm.Get(), "ProgressButton");
    ASSERT_NE(open, nullptr);
    open->onClick();
    Step(2);
    GameProgressScreenManager* progress = menu->GetComponentInChildren<GameProgressScreenManager>();
    ASSERT_NE(progress, nullptr) << "the screen opens over the menu canvas";
    ASSERT_TRUE(progress->profileText);
    EXPECT_NE(progress->profileText->text.find("Total play time (hr:min) - 2 : 5"), std::string::npos);
    EXPECT_EQ(progress->ScreenHeaderTxt->text, "Profile");
    EXPECT_TRUE(ads->IsBannerShown()) << "the first opening shows a banner";

    progress->creditsButton->onClick();
    EXPECT_TRUE(progress->creditsScreen->activeSelf());
    EXPECT_FALSE(progress->profileScreen->activeSelf());
    progress->exitButton->onClick();
    Step(8);
    EXPECT_EQ(menu->GetComponentInChildren<GameProgressScreenManager>(), nullptr);
    EXPECT_FALSE(ads->IsBannerShown()) << "closing the screen closes its banner";
}


TEST_F(MenuSceneTest, TheSettingsScreenShowsTheStoredSwitchesAndItsControlsChangeThem)
{
    PlayerPrefs::SetInt("ShadowSwitch", 0);
    PlayerPrefs::SetInt("GrassSwitch", 1);
    menu->OpenSettings();
    Step(20);
    SettingsManager* model = menu->settingsScreenTrfm->GetComponent<SettingsManager>();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->ShadowSwitch && model->GrassSwitch);
    EXPECT_FALSE(model->ShadowSwitch->isOn());
    EXPECT_TRUE(model->GrassSwitch->isOn());
    EXPECT_FALSE(model->ShadowSwitch->graphic->isActiveAndEnabled()) << "an off switch hides its mark";
    EXPECT_TRUE(model->GrassSwitch->graphic->isActiveAndEnabled());
    model->ShadowSwitch->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("ShadowSwitch", -1), 1);
    EXPECT_TRUE(model->ShadowSwitch->graphic->isActiveAndEnabled());
}

} // namespace
