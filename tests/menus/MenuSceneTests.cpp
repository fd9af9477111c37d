/*
 * Plays through the menu scene as a player would. The fixture gives each test an empty data
 * folder, cleared preferences, a fixed random seed and a clock moved by hand, then loads the scene
 * and keeps its main menu manager. The tests open screens through that manager, press buttons or
 * call the other managers, and step frames so that slides, removals and queued saves can take
 * effect. They then look at the screens, the character preview, the preferences and the JSON
 * records under SaveData. A result that needs frames is not there until the test has stepped them.
 */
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
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "menus/character/CharacterCreationManager.h"
#include "menus/character/SkinTone_Slot.h"
#include "menus/info/InstructionsScreen.h"
#include "ui/widgets/ArraySelectionButton.h"
#include "ui/widgets/UIExtrasController.h"
#include "engine/ads/PlaceholderAdsBackend.h"
#include "support/GameMessages.h"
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
#include <algorithm>
#include <functional>
#include <filesystem>
#include <memory>

namespace {

using namespace Engine;
namespace fs = std::filesystem;

// The real menu scene, stepped frame by frame in a data folder of its own.
class MenuSceneTest : public TestSupport::EngineFixture {
protected:
    // The order matters: the folder, preferences, random seed, clock, settings and content are in
    // place before the scene loads, so that the objects starting in it find them. The folder is
    // emptied first, which keeps characters saved by an earlier test out of the list.
    void SetUp() override
    {
        EngineFixture::SetUp();
        folder = TestSupport::ProcessDataFolder() / "menus";
        // With an error code the removal reports a failure instead of throwing.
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
        // The manager is fetched after three frames, when the scene's objects have had time to
        // start. A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use
        // this pointer without checking it again.
        menu = MainMenuManager::Instance.Get();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        // The data folder is set for the whole process, so it goes back to the common one;
        // otherwise later tests would go on using this fixture's folder.
        FileSystem::SetDataFolder(TestSupport::ProcessDataFolder());
        PlayerPrefs::ResetForTesting();
    }
    // Moves the clock and the runtime by the same sixtieth of a second per frame, so that code
    // reading the clock and code given the frame time agree. Sixty frames make one second, and no
    // real time is waited for.
    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(1.0f / 60.0f);
            Runtime::Step(1.0f / 60.0f);
        }
    }
    // Reads the screen object's own active flag, not that of its parents. An empty reference
    // counts as a screen that is off.
    static bool On(const Ref<RectTransform>& screen) { return screen && screen->gameObject()->activeSelf(); }
    fs::path Save(const std::string& rel) const { return folder / "SaveData" / rel; }
    // Puts a record on disk as if an earlier session had saved it, creating the folders on the
    // way. A failed ASSERT here leaves only this helper, not the test that called it.
    void WriteRecord(const std::string& rel, const nlohmann::json& j) const
    {
        fs::create_directories(Save(rel).parent_path());
        ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Save(rel), j.dump()));
    }
    // Takes the player's way to the creator, through the character list, with ten frames after
    // each step for the screens to change. It returns with a preview standing in its starting
    // look.
    CharacterCreationManager* OpenCreator()
    {
        menu->OpenChooseCharacterScreen();
        Step(10);
        CharacterCreationManager* creator = CharacterCreationManager::Instance.Get();
        creator->CreateNewCharacter();
        Step(10);
        return creator;
    }

    // Emptied by SetUp for each test; the paths built by Save lie below it.
    fs::path folder;
    std::shared_ptr<ManualClock> clock;
    MainMenuManager* menu = nullptr;
};

TEST_F(MenuSceneTest, ScreenSwitchesAreTogglesWithTheirCameraPoses)
{
    MainMenuCamController* cam = MainMenuCamController::Instance.Get();
    ASSERT_NE(cam, nullptr);
    menu->OpenSettings();
    // Twenty frames are a third of a second, long enough for the slide to end. The position check
    // below relies on that, since a moving screen is not at the centre yet.
    Step(20);
    EXPECT_TRUE(On(menu->settingsScreenTrfm));
    EXPECT_FALSE(On(menu->mainScreenTrfm));
    EXPECT_EQ(cam->targetPos, menu->camPos_Settings);
    EXPECT_EQ(menu->settingsScreenTrfm->localPosition(), Vector3::zero()) << "a settled screen stands at the centre";

    menu->OpenSettings();   // pressed again: back
    // Read before any frame is stepped, while the screen is still on its way out.
    EXPECT_EQ(menu->moveScreenUpExit.size(), 1u) << "going back, screens leave upwards";
    Step(20);
    EXPECT_TRUE(On(menu->mainScreenTrfm));
    EXPECT_FALSE(On(menu->settingsScreenTrfm));
    EXPECT_EQ(cam->targetPos, menu->camPos_Initial);

    CharacterCreationManager* creator = OpenCreator();
    EXPECT_TRUE(On(menu->charCustomizeScreenTrfm));
    ASSERT_TRUE(creator->currShownCharacter);
    EXPECT_EQ(creator->currShownCharacter->transform()->position(), Vector3(0.0f, -1.0f, 0.0f));
    // The creator has opened this screen already, so calling its switch again goes back, by the
    // same toggle as the settings screen.
    menu->CustomizeCharacter();   // back from creation
    Step(20);
    EXPECT_TRUE(On(menu->chooseCharacterScreenTrfm));
    EXPECT_EQ(cam->targetPos, menu->camPos_Initial) << "back from creation goes to the Initial pose";
    // The reference reads as empty once the object it points to is destroyed, so the test does not
    // need to hold a raw pointer to the preview.
    EXPECT_FALSE(creator->currShownCharacter) << "leaving creation destroys the preview";
}

TEST_F(MenuSceneTest, TheCreatorLooksAndTheMilitaryLock)
{
    CharacterCreationManager* creator = OpenCreator();
    ASSERT_EQ(creator->OccupationCount(), 5);
    EXPECT_EQ(creator->OccupationName(0), "Farmer");
    EXPECT_EQ(creator->inputCharHairStyle, "M_Hair_Buzz") << "hair 1 is the starting style";
    // The number after the last style stands for no hair: with n styles, 0 to n - 1 choose a style
    // and n chooses "None", which also takes the hair mesh away.
    creator->SetNewCharacterHair(static_cast<int>(creator->HairStyles().size()));
    EXPECT_EQ(creator->inputCharHairStyle, "None");
    EXPECT_FALSE(creator->currShownHairMesh);

    creator->SetNewCharacterOccupation(4);
    EXPECT_TRUE(creator->_isOccupationLocked);
    EXPECT_TRUE(creator->UnlockOccupationButton->activeSelf());
    // The name is filled in first, so that the refusal below can only come from the locked
    // occupation and not from a missing name.
    creator->inputCharName = "Ana";
    EXPECT_FALSE(creator->SaveNewCharacter()) << "a locked occupation is refused";
    // The reward event is raised directly, without running an ad. Each reward carries its kind,
    // and just the Military one may open the lock.
    AdManager::Instance->OnRewardAdSuccess.Raise(RewardType::Reward::SupportGift);
    EXPECT_TRUE(creator->_isOccupationLocked) << "a support gift unlocks nothing";
    AdManager::Instance->OnRewardAdSuccess.Raise(RewardType::Reward::MilitaryOccupation);
    EXPECT_FALSE(creator->_isOccupationLocked);
    EXPECT_FALSE(creator->UnlockOccupationButton->activeSelf());
    EXPECT_TRUE(creator->SaveNewCharacter());
}

TEST_F(MenuSceneTest, ANewCharacterIsHandedOverAndWrittenOnlyWhenItsWorldIsMade)
{
    // The count decides the index of the next character: with 4 stored, the new one gets index 4
    // and the count goes up to 5.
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
    // These extra frames give a save that was not really dropped the time to reach the disk, where
    // the next check would find it.
    Step(5);
    EXPECT_FALSE(fs::exists(Save("plyr/Ana")));

    // The same name is accepted a second time because the dropped character left no folder behind
    // that could make it a duplicate.
    creator = OpenCreator();
    creator->SetNewCharacterName("Ana");
    ASSERT_TRUE(creator->SaveNewCharacter());
    WorldCreationManager* world = WorldCreationManager::Instance.Get();
    world->SetWorld(2);
    world->SetDifficulty(1);
    ASSERT_TRUE(world->SaveNewWorld());
    // Saving the world only accepts it; the records are looked for after two more frames.
    Step(2);

    auto player = FileSystem::ReadAllText(Save("plyr/Ana/plyrnf.json"));
    ASSERT_TRUE(player);
    const auto p = nlohmann::json::parse(*player);
    EXPECT_EQ(p["Name"], "Ana");
    EXPECT_EQ(p["Occupation"], "Farmer");
    EXPECT_EQ(p["HairColor"], "3A3535");
    // The first attempt took index 4 and raised the count to 5. It was dropped, but the count was
    // not lowered again, so the second attempt carries 5.
    EXPECT_EQ(p["CharacterIndex"], 5);
    EXPECT_GE(p["Clothing_Shirt"].get<int>(), 0) << "the farmer's shirt";
    for (const char* vital : {"Health", "Hunger", "Thirst", "Stamina", "Breath"})
        EXPECT_EQ(p[std::string("Current") + vital], p[std::string("max") + vital]) << "a new character starts full: " << vital;
    EXPECT_GT(p["CurrentTemperature"].get<float>(), 30.0f) << "a new character starts warm";
    auto record = FileSystem::ReadAllText(Save("wrld/Ana/wrldnf.json"));
    ASSERT_TRUE(record);
    const auto w = nlohmann::json::parse(*record);
    // The world number is kept as text in the record and as an integer in the preferences, which
    // is why the 2 is checked in both forms.
    EXPECT_EQ(w["WorldPlace"], "2");
    EXPECT_EQ(w["Difficulty"], 1);
    EXPECT_EQ(w["TotalDays"], 0);
    EXPECT_FLOAT_EQ(w["CurrentTime"].get<float>(), 45.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("WorldMapToLoad", -1), 2);
}

TEST_F(MenuSceneTest, TheListEntersAndDeletesCharacters)
{
    // Ana has a complete pair of records. Bo lacks an index and has an unusable world record, so
    // the list must fill in both. The copy under Backups is a character record too, but must not
    // become a third entry.
    WriteRecord("plyr/Ana/plyrnf.json", {{"Name", "Ana"}, {"CharacterIndex", 7}});
    WriteRecord("wrld/Ana/wrldnf.json", {{"WorldName", "Ana"}, {"WorldPlace", "2"}, {"TotalDays", 3}});
    WriteRecord("plyr/Bo/plyrnf.json", {{"Name", "Bo"}});
    // The text is dumped as a JSON string, quotes included, so this record can be parsed but holds
    // no object to read a world from.
    WriteRecord("wrld/Bo/wrldnf.json", std::string("{broken"));
    WriteRecord("Backups/Ana/20240101000000000/plyr/Ana/plyrnf.json", {{"Name", "Ana"}});
    // Differs from Ana's index 7, so the two sources can be told apart: an index read from a
    // record, and one taken from the count for Bo.
    PlayerPrefs::SetInt("CharactersCount", 9);

    menu->OpenChooseCharacterScreen();
    Step(5);
    ChooseCharacterManager* chooser = ChooseCharacterManager::Instance.Get();
    // The list shows its entries in the order Ana, Bo; the checks below rely on that when they use
    // positions 0 and 1.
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

    // Asking to delete only opens the question. The approval takes no argument: it acts on the
    // character the question was opened for, so the two calls belong together in this order.
    entries[1]->DeleteCharacter();
    ASSERT_NE(chooser->DeletePopUp(), nullptr);
    EXPECT_TRUE(fs::exists(Save("plyr/Bo"))) << "only a confirmed delete removes files";
    chooser->DeleteCharacterApproved();
    Step(3);
    EXPECT_FALSE(fs::exists(Save("plyr/Bo")));
    EXPECT_FALSE(fs::exists(Save("wrld/Bo")));
    // Deleting Bo must leave Ana's folders and her backups alone, since the folders of both lie
    // side by side under the same parents.
    EXPECT_TRUE(fs::exists(Save("plyr/Ana")));
    EXPECT_TRUE(fs::exists(Save("Backups/Ana")));

    chooser->DeleteCharacter("Ana", 7);
    chooser->DeleteCharacterApproved();
    Step(3);
    EXPECT_FALSE(fs::exists(Save("Backups/Ana"))) << "the character's backups go with it";
    // The list is empty without the screen being opened again, so a delete also refreshes what is
    // shown.
    EXPECT_EQ(chooser->SlotsHolder->childCount(), 0u);
}

TEST_F(MenuSceneTest, ATypedWorldNameOfAWorldOnDiskIsRefusedBeforeAnythingIsWritten)
{
    // A world without a character of its own. Ana can still be created, because her name differs
    // from this folder; the clash comes only when a name for the world is typed.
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
    // An empty or blank name takes nobody's place and counts as free. Ana is free as well, because
    // her own world has not been written yet and so has no folder.
    for (const Case& c : cases) EXPECT_EQ(WorldCreationManager::WorldNameTaken(c.typed), c.taken) << c.typed;

    world->SetNewWorldName("Bo");
    EXPECT_FALSE(world->SaveNewWorld()) << "a world folder of the typed name exists";
    Step(2);
    EXPECT_FALSE(fs::exists(Save("wrld/Ana"))) << "a refused world writes nothing";
    EXPECT_FALSE(fs::exists(Save("plyr/Ana")));
    // The refusal keeps the queued character, so the second SaveNewWorld below can finish the job
    // without going through the creator again.
    EXPECT_TRUE(ChooseCharacterManager::Instance->HasQueuedSave()) << "the new character waits for another name";
    const auto bo = FileSystem::ReadAllText(Save("wrld/Bo/wrldnf.json"));
    ASSERT_TRUE(bo);
    EXPECT_EQ(nlohmann::json::parse(*bo)["WorldPlace"], "1") << "the other world is left alone";

    // The typed name only has to be free. The records still go into folders named after Ana, as
    // the checks below show.
    world->SetNewWorldName("Bo's farm");
    ASSERT_TRUE(world->SaveNewWorld());
    Step(2);
    EXPECT_TRUE(fs::exists(Save("wrld/Ana/wrldnf.json"))) << "the world is named after its character";
    EXPECT_TRUE(fs::exists(Save("plyr/Ana/plyrnf.json")));
}

// The garments of a preview: stitched copies under its root, bound to its own bones.
std::vector<GameObject*> Garments(Transform* preview)
{
    // Only the direct children of the preview are looked at, and each is listed once however many
    // bindings lie below it. The search takes in inactive objects too, so a hidden garment is not
    // missed.
    std::vector<GameObject*> out;
    for (std::size_t i = 0; i < preview->childCount(); ++i) {
        GameObject* child = preview->GetChild(i)->gameObject();
        if (!child->GetComponentsInChildren<BoneBinding>(true).empty()) out.push_back(child);
    }
    return out;
}

// Walks up the parents from t until it meets root. An object counts as inside itself, and a null t
// or a walk past the top gives false.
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
            // The gender is set as a plain field, so it has to come before the occupation call,
            // which builds the preview from it.
            creator->inputCharGender = gender;
            creator->SetNewCharacterOccupation(c.occupation);
            Step(2);
            // Fetched anew in each round, because a change of occupation replaces the preview and
            // a pointer kept from the last round would be stale.
            Transform* preview = creator->currShownCharacterTrfm.Get();
            ASSERT_NE(preview, nullptr);
            const std::vector<GameObject*> garments = Garments(preview);
            ASSERT_EQ(garments.size(), 1u) << c.garment << ": the loose garment is gone, one copy stays";
            EXPECT_EQ(garments[0]->name, c.garment);
            BoneBinding* binding = garments[0]->GetComponentsInChildren<BoneBinding>(true).front();
            ASSERT_TRUE(binding->rootBone) << c.garment;
            EXPECT_EQ(binding->rootBone->gameObject()->name, c.bone);
            // The bone's name alone would prove little, since a loose garment can bring a bone of
            // the same name. The bone has to lie below the preview's first child, where its
            // skeleton is.
            EXPECT_TRUE(Inside(binding->rootBone.Get(), preview->GetChild(0))) << c.garment << " follows the preview's skeleton";
            // For head garments the bone must be the very object the creator keeps as the
            // preview's head, not just one with that name.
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
    // Both ends of the drag are turned into the rectangle's own units, because a scaled canvas
    // makes 60 screen pixels a different local length. The expected turn is computed from that
    // local length.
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
    // The remainder brings the difference into the range from -180 to 180, so passing 0 does not
    // matter: from 5 to 335 degrees gives -30, not 330. It also means that a drag of more than 180
    // units could not be checked this way.
    const float firstFrame = std::remainder(preview->eulerAngles().y - yawBefore, 360.0f);
    EXPECT_NEAR(firstFrame, -drag * 0.5f, 0.05f) << "half of the drag on the first frame";
    // A drag to the right turns the model the negative way. A local drag of 60 units would give
    // about -30 degrees on the first frame and -60 once the remaining frames have passed.
    Step(40);
    EXPECT_NEAR(std::remainder(preview->eulerAngles().y - yawBefore, 360.0f), -drag, 0.05f)
        << "the whole drag in degrees, then the model rests";

    // Swatches pass their own image's colour on.
    std::vector<SkinTone_Slot*> skin, hair;
    // Skin and hair swatches share one component and are told apart by object name: "SkinTone" is
    // skin, and any other name goes to the hair list.
    for (SkinTone_Slot* slot : menu->charCustomizeScreenTrfm->GetComponentsInChildren<SkinTone_Slot>())
        (slot->gameObject()->name == "SkinTone" ? skin : hair).push_back(slot);
    ASSERT_GE(skin.size(), 3u);
    ASSERT_GE(hair.size(), 2u);
    skin[2]->GetComponent<Button>()->onClick.Raise();
    EXPECT_EQ(creator->inputCharSkinTone, skin[2]->GetComponent<Image>()->color);
    hair[1]->GetComponent<Button>()->onClick.Raise();
    EXPECT_EQ(creator->inputCharHairColor, hair[1]->GetComponent<Image>()->color);
    // The second hair swatch must differ from the default colour; otherwise the check above could
    // pass without the click having done anything.
    EXPECT_NE(CharacterCreationManager::ToHex(creator->inputCharHairColor), "3A3535");
}

TEST_F(MenuSceneTest, AFixedAvatarIsDressedOnceAndItsLooseGarmentsGo)
{
    // The avatar is built by hand and has just one bone, the head, which lets the final check name
    // the exact bone each garment must end up on.
    GameObject* avatar = GameObject::Create("Avatar");
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(avatar->transform(), false);
    head->transform()->SetLocalPosition({0.0f, 1.7f, 0.0f});
    // Builds a loose garment with a skeleton of its own: one bone, named like the avatar's head,
    // and a binding that starts out on it. After dressing, the copy must be bound to the avatar's
    // bone instead.
    auto garment = [](const std::string& name) {
        GameObject* g = GameObject::Create(name);
        GameObject* bone = GameObject::Create("Head");
        bone->transform()->SetParent(g->transform(), false);
        auto* binding = g->AddComponent<BoneBinding>();
        binding->bones = {bone->transform()};
        binding->rootBone = bone->transform();
        return g;
    };
    // Held as references, which read as empty after the object is destroyed; raw pointers would be
    // left dangling when the loose garments go.
    Ref<GameObject> hat = garment("Hat");
    Ref<GameObject> scarf = garment("Scarf");
    GameObject* holder = GameObject::Create("Dresser");
    auto* dresser = holder->AddComponent<StitchClothes>();
    // The fields are filled after the component is added but before the first frame, so dressing
    // has to wait for a stepped frame to see them.
    dresser->myAvatar = avatar;
    // The empty entry stands in the middle on purpose: the scarf after it must still be put on.
    dresser->clothes = {hat, Ref<GameObject>(), scarf};
    Step(2);
    EXPECT_FALSE(hat) << "the loose garment is removed";
    EXPECT_FALSE(scarf);
    std::vector<BoneBinding*> bindings = avatar->GetComponentsInChildren<BoneBinding>(true);
    ASSERT_EQ(bindings.size(), 2u) << "an empty entry is skipped";
    for (BoneBinding* b : bindings) EXPECT_EQ(b->rootBone.Get(), head->transform());
}

// Returns the first button of that name below root, or null when there is none. Inactive buttons
// are searched too, so a button on a hidden screen can be found.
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
    // Consent is stored before the ads are set up, so that the set-up can already read it; the
    // frames after that let the ads get ready before the screen asks for a banner.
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
    // The stored time counts minutes: 125 is 2 hours and 5 minutes, and the minutes are shown
    // without a leading zero.
    EXPECT_NE(progress->profileText->text.find("Total play time (hr:min) - 2 : 5"), std::string::npos);
    EXPECT_EQ(progress->ScreenHeaderTxt->text, "Profile");
    EXPECT_TRUE(ads->IsBannerShown()) << "the first opening shows a banner";

    progress->creditsButton->onClick();
    EXPECT_TRUE(progress->creditsScreen->activeSelf());
    EXPECT_FALSE(progress->profileScreen->activeSelf());
    progress->exitButton->onClick();
    Step(8);
    // Searched for again instead of using the earlier pointer, which refers to a screen that has
    // been closed by now.
    EXPECT_EQ(menu->GetComponentInChildren<GameProgressScreenManager>(), nullptr);
    EXPECT_FALSE(ads->IsBannerShown()) << "closing the screen closes its banner";
}


TEST_F(MenuSceneTest, TheSettingsScreenShowsTheStoredSwitchesAndItsControlsChangeThem)
{
    // Written after the scene has loaded but before the settings screen opens, so the switches
    // must take their state from the preferences at opening.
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
    // Setting the switch from code takes the same path as a press: the change is stored and the
    // mark appears at once, without a frame in between.
    model->ShadowSwitch->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("ShadowSwitch", -1), 1);
    EXPECT_TRUE(model->ShadowSwitch->graphic->isActiveAndEnabled());
}

TEST_F(MenuSceneTest, SettingsSlidersShowTheStoredValuesKeepToTheirRangesAndApplyWhatTheyAreMovedTo)
{
    PlayerPrefs::SetFloat("AudioVolume", 0.4f);
    PlayerPrefs::SetInt("GameQuality", 2);
    menu->OpenSettings();
    Step(20);
    SettingsManager* model = menu->settingsScreenTrfm->GetComponent<SettingsManager>();
    ASSERT_NE(model, nullptr);
    using SliderField = Ref<Slider> SettingsManager::*;
    // Pointers to members let one loop, and the table below, address a different slider field per
    // row on the same manager.
    for (SliderField f : {&SettingsManager::viewSensitivity, &SettingsManager::viewSmoothness,
                          &SettingsManager::DrawDistanceSlider, &SettingsManager::AudioVolumeSlider,
                          &SettingsManager::gameQuality, &SettingsManager::gameResolution, &SettingsManager::WaterGraphics,
                          &SettingsManager::TargetFPSSlider, &SettingsManager::AutoSaveSlider})
        ASSERT_TRUE(model->*f) << "every setting has its slider";
    EXPECT_FLOAT_EQ(model->AudioVolumeSlider->value(), 0.4f) << "the sliders show the stored values";
    EXPECT_FLOAT_EQ(model->gameQuality->value(), 2.0f);
    EXPECT_FLOAT_EQ(model->DrawDistanceSlider->value(), 20.0f) << "fog is on: the distance was lowered";
    EXPECT_FLOAT_EQ(model->AutoSaveSlider->value(), 3.0f);

    // One move of one slider. The type flag picks the getter for the key, the stored value is what
    // remains after the slider's limits, and the last member checks the effect on the engine or
    // the screen.
    struct Case {
        const char* what;
        SliderField slider;
        float moveTo;
        const char* key;
        bool isInt;
        float stored;
        std::function<bool()> applied;
    };
    // The sliders limit what they pass on. Quality moved to -4 stops at 0, although -1 is accepted
    // when the manager is called directly, and 3.2 is stored as the whole number 3. Fog is still
    // on in this table, so a distance of 60 comes back as 20.
    const std::vector<Case> cases = {
        {"volume", &SettingsManager::AudioVolumeSlider, 0.25f, "AudioVolume", false, 0.25f,
         [] { return AudioListener::volume() == 0.25f; }},
        {"volume past its end", &SettingsManager::AudioVolumeSlider, 7.0f, "AudioVolume", false, 1.0f,
         [] { return AudioListener::volume() == 1.0f; }},
        {"quality 1 is level 5", &SettingsManager::gameQuality, 1.0f, "GameQuality", true, 1.0f,
         [] { return QualitySettings::GetQualityLevel() == 5; }},
        {"quality 3 is level 7", &SettingsManager::gameQuality, 3.2f, "GameQuality", true, 3.0f,
         [] { return QualitySettings::GetQualityLevel() == 7; }},
        {"quality below its start", &SettingsManager::gameQuality, -4.0f, "GameQuality", true, 0.0f,
         [] { return QualitySettings::GetQualityLevel() == 1; }},
        {"frame rate 30", &SettingsManager::TargetFPSSlider, 0.0f, "TargetFPS", true, 0.0f,
         [] { return Application::targetFrameRate() == 30; }},
        {"frame rate 60", &SettingsManager::TargetFPSSlider, 1.0f, "TargetFPS", true, 1.0f,
         [] { return Application::targetFrameRate() == 60; }},
        {"fog keeps the distance low", &SettingsManager::DrawDistanceSlider, 60.0f, "DrawDistance", true, 20.0f,
         [model] { return model->DrawDistanceSlider->value() == 20.0f; }},
        {"resolution 75 %", &SettingsManager::gameResolution, 1.0f, "GameResolution", true, 1.0f, [] { return true; }},
        {"resolution 90 %", &SettingsManager::gameResolution, 2.0f, "GameResolution", true, 2.0f, [] { return true; }},
        {"timer", &SettingsManager::AutoSaveSlider, 7.0f, "AutoSaveTimer", false, 7.0f,
         [model] { return model->autoSaveText->text == "Save every 7 minute(s)"; }},
        {"timer at most 30", &SettingsManager::AutoSaveSlider, 90.0f, "AutoSaveTimer", false, 30.0f,
         [model] { return model->autoSaveText->text == "Save every 30 minute(s)"; }},
        {"look speed", &SettingsManager::viewSensitivity, 12.5f, "LookSensitivity", false, 12.5f, [] { return true; }},
        {"look smoothing", &SettingsManager::viewSmoothness, 0.8f, "LookSmoothness", false, 0.8f, [] { return true; }},
        {"water", &SettingsManager::WaterGraphics, 1.0f, "WaterGraphics", true, 1.0f, [] { return true; }},
    };
    // Rows whose last check is simply true are judged by their stored value alone. The rows run on
    // one manager without a reset, so each starts from what the earlier ones left.
    for (const Case& c : cases) {
        (model->*c.slider)->SetValue(c.moveTo);
        const float stored = c.isInt ? static_cast<float>(PlayerPrefs::GetInt(c.key, -99))
                                     : PlayerPrefs::GetFloat(c.key, -99.0f);
        EXPECT_FLOAT_EQ(stored, c.stored) << c.what;
        EXPECT_TRUE(c.applied()) << c.what;
    }

    // Without fog the distance goes where it is moved, and fog brings it back.
    model->FogSwitch->SetIsOn(false);
    model->DrawDistanceSlider->SetValue(60.0f);
    // The same move to 60 was pulled back to 20 in the table above; now it stays, which shows that
    // fog is what limits it and not the slider's range.
    EXPECT_EQ(PlayerPrefs::GetInt("DrawDistance", 0), 60);
    model->FogSwitch->SetIsOn(true);
    EXPECT_EQ(PlayerPrefs::GetInt("DrawDistance", 0), 20);
    EXPECT_FLOAT_EQ(model->DrawDistanceSlider->value(), 20.0f);

    // Auto-save off covers its timer.
    ASSERT_TRUE(model->AutoSaveSliderBlocker);
    EXPECT_FALSE(model->AutoSaveSliderBlocker->activeSelf());
    model->AutoSaveSwitch->SetIsOn(false);
    EXPECT_TRUE(model->AutoSaveSliderBlocker->activeSelf());

    // Defaults put the sliders back.
    Button* defaults = FindButton(menu->settingsScreenTrfm.Get(), "DefaultsButton");
    ASSERT_NE(defaults, nullptr);
    defaults->onClick();
    EXPECT_FLOAT_EQ(model->AudioVolumeSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(model->gameQuality->value(), 0.0f);
    EXPECT_FLOAT_EQ(model->AutoSaveSlider->value(), 3.0f);
    // Auto-save is on by default, so restoring the defaults also switches it on again and uncovers
    // its slider.
    EXPECT_FALSE(model->AutoSaveSliderBlocker->activeSelf());
}

TEST_F(MenuSceneTest, TheCreatorsSelectorsWrapBothWaysAndChangeThePreview)
{
    CharacterCreationManager* creator = OpenCreator();
    using Field = Ref<ArraySelectionButton> CharacterCreationManager::*;
    for (Field f : {&CharacterCreationManager::GenderSelector, &CharacterCreationManager::OccupationSelector,
                    &CharacterCreationManager::HairStyleSelector, &CharacterCreationManager::EyesStyleSelector,
                    &CharacterCreationManager::EyebrowsStyleSelector})
        ASSERT_TRUE(creator->*f);
    EXPECT_EQ(creator->GenderSelector->Names, (std::vector<std::string>{"Male", "Female"}));
    EXPECT_EQ(creator->OccupationSelector->Names,
              (std::vector<std::string>{"Farmer", "Police", "Mechanic", "Nurse", "Military"}));
    const std::size_t hairs = creator->HairStyles().size();
    ASSERT_GE(hairs, 2u);
    // The selector has one entry more than there are styles, because "None" is added at the end.
    ASSERT_EQ(creator->HairStyleSelector->Names.size(), hairs + 1);
    EXPECT_EQ(creator->HairStyleSelector->Names.back(), "None");
    // The style M_Hair_Buzz is shown as "Hair Buzz": the leading gender letter goes and the
    // underscores become blanks.
    EXPECT_EQ(creator->HairStyleSelector->Names[1], "Hair Buzz") << "shown without the gender letter";
    EXPECT_EQ(creator->HairStyleSelector->CurrentIndex(), 1) << "the selector stands on the style the preview wears";
    EXPECT_EQ(creator->HairStyleSelector->DisplayText->text, "Hair Buzz");
    const int eyes = static_cast<int>(creator->EyesStyles().size());
    const int brows = static_cast<int>(creator->EyebrowsStyles().size());
    ASSERT_GE(eyes, 2);
    ASSERT_GE(brows, 2);

    struct Case {
        const char* what;
        Field selector;
        const char* button;
        int index;   // where the selector stands afterwards
        std::function<bool(const CharacterCreationManager&)> preview;
    };
    // The styles take the positions 0 to hairs - 1, so the number of styles is also the position
    // of "None".
    const int none = static_cast<int>(hairs);
    // The rows depend on their order, as each press starts where the last one on that selector
    // ended. Hair begins at 1, goes back to 0, back again to "None" at the end, and forward to 0.
    // The occupation goes from 0 back to 4 and forward to 0.
    const std::vector<Case> cases = {
        {"hair back to the first style", &CharacterCreationManager::HairStyleSelector, "Previous", 0,
         [](const CharacterCreationManager& c) {
             return c.inputCharHairStyle == c.HairStyles()[0]->itemName && c.currShownHairMesh;
         }},
        {"hair before the first is None", &CharacterCreationManager::HairStyleSelector, "Previous", none,
         [](const CharacterCreationManager& c) { return c.inputCharHairStyle == "None" && !c.currShownHairMesh; }},
        {"hair after None is the first", &CharacterCreationManager::HairStyleSelector, "Next", 0,
         [](const CharacterCreationManager& c) { return c.currShownHairMesh.Get() != nullptr; }},
        {"eyes forward", &CharacterCreationManager::EyesStyleSelector, "Next", 1,
         [](const CharacterCreationManager& c) { return c.inputCharEyesStyle == c.EyesStyles()[1]->itemName; }},
        {"eyebrows wrap to the last", &CharacterCreationManager::EyebrowsStyleSelector, "Previous", brows - 1,
         [brows](const CharacterCreationManager& c) {
             return c.inputCharEyebrowsStyle == c.EyebrowsStyles()[static_cast<std::size_t>(brows - 1)]->itemName;
         }},
        {"occupation wraps to Military", &CharacterCreationManager::OccupationSelector, "Previous", 4,
         [](const CharacterCreationManager& c) {
             return c.inputCharOccupation == 4 && c.currShownCharacter->name.find("Military") != std::string::npos &&
                    c._isOccupationLocked;
         }},
        {"occupation wraps to Farmer", &CharacterCreationManager::OccupationSelector, "Next", 0,
         [](const CharacterCreationManager& c) { return c.inputCharOccupation == 0 && !c._isOccupationLocked; }},
        {"female", &CharacterCreationManager::GenderSelector, "Next", 1,
         [](const CharacterCreationManager& c) {
             // The selectors keep their positions when the gender changes, but the names now come
             // from the female lists: hair stands at 0 and eyes at 1 from the earlier rows.
             return c.inputCharGender == 1 && c.inputCharHairStyle == c.HairStyles_Female[0]->itemName &&
                    c.inputCharEyesStyle == c.EyesStyles_Female[1]->itemName;
         }},
        {"and back", &CharacterCreationManager::GenderSelector, "Next", 0,
         [](const CharacterCreationManager& c) { return c.inputCharGender == 0; }},
    };
    for (const Case& c : cases) {
        ArraySelectionButton* selector = (creator->*c.selector).Get();
        Button* button = FindButton(selector, c.button);
        ASSERT_NE(button, nullptr) << c.what;
        const GameObject* before = creator->currShownCharacter.Get();
        button->onClick();
        Step(3);
        EXPECT_EQ(selector->CurrentIndex(), c.index) << c.what;
        EXPECT_EQ(selector->DisplayText->text, selector->Names[static_cast<std::size_t>(c.index)]) << c.what;
        ASSERT_TRUE(creator->currShownCharacter) << c.what;
        EXPECT_TRUE(c.preview(*creator)) << c.what;
        // Gender and occupation are expected to build a new preview object. For the hair, eyes and
        // eyebrows rows this is not checked, since they change the look of the preview.
        if (c.selector == &CharacterCreationManager::GenderSelector ||
            c.selector == &CharacterCreationManager::OccupationSelector) {
            EXPECT_NE(creator->currShownCharacter.Get(), before) << c.what << ": a new preview";
        }
    }
}

TEST_F(MenuSceneTest, MilitaryIsUnlockedForTheVisitAfterAYesAndAWatchedAd)
{
    PlayerPrefs::SetInt("AcceptDataCollection_GDPR", 1);
    AdManager* ads = AdManager::Instance.Get();
    ASSERT_NE(ads, nullptr);
    // The ads are started before the creator opens, so that one is ready to be shown when the
    // unlock question is answered with yes.
    ads->SetupAdsBegin();
    Step(6);
    CharacterCreationManager* creator = OpenCreator();
    creator->SetNewCharacterOccupation(4);
    Step(2);
    ASSERT_TRUE(creator->UnlockOccupationButton->activeSelf());
    Button* unlock = creator->UnlockOccupationButton->GetComponent<Button>();
    UIExtrasController* boxes = UIExtrasController::Instance();
    ASSERT_NE(boxes, nullptr) << "the menu has its message boxes";

    unlock->onClick();
    Step(1);
    UIToast* box = boxes->CurrentToast();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->TitleTxt->text, "Unlock Occupation");
    EXPECT_EQ(box->BodyTxt->text, "Watch ads to unlock [Military]?");
    EXPECT_TRUE(box->YesNoBtn->activeSelf());
    box->NoBtn->onClick();
    // Waits the full length of a rewarded ad in frames, plus 32 frames of slack. If an ad lasted 5
    // seconds that would be 2 + 300 + 30 = 332 frames. A shorter wait would prove nothing, because
    // a running ad has not given its reward yet.
    Step(2 + static_cast<int>(PlaceholderAdsBackend::RewardedSeconds * 60.0f) + 30);
    EXPECT_EQ(boxes->CurrentToast(), nullptr) << "No closes the box";
    EXPECT_TRUE(creator->_isOccupationLocked) << "and shows no ad: a shown one would have ended by now";

    unlock->onClick();
    Step(1);
    // The box is fetched again, because the first one was closed by No and its pointer must not be
    // used any more.
    box = boxes->CurrentToast();
    ASSERT_NE(box, nullptr);
    box->YesBtn->onClick();
    Step(2 + static_cast<int>(PlaceholderAdsBackend::RewardedSeconds * 60.0f) + 30);
    EXPECT_FALSE(creator->_isOccupationLocked) << "the watched ad unlocks Military";
    EXPECT_FALSE(creator->UnlockOccupationButton->activeSelf());
    // The same save is refused while Military is locked, so its success here shows that the unlock
    // reaches the creator's own check.
    creator->inputCharName = "Rex";
    EXPECT_TRUE(creator->SaveNewCharacter());
}

TEST_F(MenuSceneTest, AboutAndInstructionsOpenOverTheMenuAndClose)
{
    struct Case {
        const char* button;
        const char* closeButton;
        std::function<bool()> shown;
    };
    const std::vector<Case> cases = {
        {"AboutButton", "CloseButton",
         [this] {
             // The About pop-up is recognised by its heading text, the instructions by their
             // component.
             for (Text* t : menu->GetComponentsInChildren<Text>())
                 if (t->text == "About Quorvale") return true;
             return false;
         }},
        {"InstructionsButton", "Close", [this] { return menu->GetComponentInChildren<InstructionsScreen>() != nullptr; }},
    };
    for (const Case& c : cases) {
        Button* open = FindButton(menu->mainScreenTrfm.Get(), c.button);
        ASSERT_NE(open, nullptr) << c.button;
        // Counted before the press: the pop-up is added as the last child, so this number is also
        // its position afterwards.
        const std::size_t children = menu->transform()->childCount();
        open->onClick();
        Step(2);
        ASSERT_EQ(menu->transform()->childCount(), children + 1) << c.button << ": one pop-up over the menu";
        EXPECT_TRUE(c.shown()) << c.button;
        Transform* popUp = menu->transform()->GetChild(children);
        EXPECT_EQ(popUp->localPosition(), Vector3::zero()) << c.button;
        // The close button is looked for below the pop-up only, since the menu behind it has
        // buttons of its own.
        Button* close = nullptr;
        for (Button* b : popUp->gameObject()->GetComponentsInChildren<Button>())
            if (b->gameObject()->name == c.closeButton) close = b;
        ASSERT_NE(close, nullptr) << c.button;
        close->onClick();
        Step(2);
        EXPECT_EQ(menu->transform()->childCount(), children) << c.button << ": closed";
        EXPECT_FALSE(c.shown()) << c.button;
    }

    // Topics and sections outside the lists change nothing and say so.
    FindButton(menu->mainScreenTrfm.Get(), "InstructionsButton")->onClick();
    Step(2);
    InstructionsScreen* help = menu->GetComponentInChildren<InstructionsScreen>();
    ASSERT_NE(help, nullptr);
    // The capture starts after the instructions are open, so messages from opening them are not
    // counted.
    TestSupport::GameMessageCapture reports;
    const Transform* topic = help->currOpenInstructions.Get();
    const Transform* section = help->currOpenSection.Get();
    // Position 3 is the first one past the end, and -1 and 99 lie further out. Three bad values,
    // each given to both calls, make the six messages counted below.
    for (int bad : {-1, 3, 99}) {
        help->OpenInstructions(bad);
        help->OpenSection(bad);
    }
    EXPECT_EQ(help->currOpenInstructions.Get(), topic);
    EXPECT_EQ(help->currOpenSection.Get(), section);
    EXPECT_TRUE(section->gameObject()->activeSelf());
    int logged = 0;
    // Each comparison adds 1 or 0, so the sum is the number of matching messages.
    for (const auto& m : reports.messages) logged += m.title == "Instructions" && m.content.find("ignored") != std::string::npos;
    EXPECT_EQ(logged, 6);
    // A valid topic still opens after the bad ones, so ignoring them has not left the screen
    // stuck.
    help->OpenInstructions(2);
    EXPECT_NE(help->currOpenInstructions.Get(), topic) << "a topic inside the list opens";
}

} // namespace
