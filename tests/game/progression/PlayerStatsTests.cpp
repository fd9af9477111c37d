/*
 * Checks how experience turns into levels, levels into skill points and points into saved skill
 * levels, first on PlayerStats alone and then through the skills screen. The component loads its
 * values from the preferences when it starts, so a test writes stored values before creating it
 * and sets fields by hand afterwards. Each level is worth 5 points, and the points left are what
 * the level has earned minus what the skills have taken. The screen tests build the user interface
 * by hand around the same component, while the last test clicks through the game's own canvas.
 */
#include "core/common/Debugging.h"
#include "content/HudContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resources.h"
#include "ui/canvas/CanvasUIManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/progression/PlayerSkillsManager.h"
#include "game/progression/PlayerStats.h"
#include "game/progression/PlayerStatsManagerCaller.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using Engine::GameObject;
using Engine::PlayerPrefs;
using Stat = PlayerStats::PlayerStatsList;
using Sub = Global::Types::HealthType::SubHealthTypes;

namespace {

// Starts from empty preferences with character 3 chosen, which is why the keys checked below begin
// with Character-3. Both have to be in place before MakeStats, since the component reads the index
// as it starts.
class PlayerStatsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("CharacterIndexToLoad", 3);
    }

    // The object is active, so the component has already initialised when this returns.
    PlayerStats* MakeStats() { return GameObject::Create("Stats")->AddComponent<PlayerStats>(); }

    // Gains of one experience each (a common zombie pays 1).
    static void Gain(PlayerStats* stats, int times)
    {
        for (int i = 0; i < times; ++i) stats->AddExperiencePoints(Sub::Zombie_Common);
    }
};

TEST_F(PlayerStatsTest, Initialize_BuildsTheTableAndStartsFreshCharactersAtZero)
{
    PlayerStats* stats = MakeStats();
    ASSERT_TRUE(stats->initialized);
    ASSERT_EQ(stats->experiencePerLevel.size(), 41u);
    // The gap between entries grows by 5 each time: 5, then +10 = 15, +15 = 30, +20 = 50. Entry n
    // is 5 * (n + 1) * (n + 2) / 2, so entry 39 is 5 * 40 * 41 / 2 = 4100.
    const std::vector<std::pair<std::size_t, int>> entries{{0, 5}, {1, 15}, {2, 30}, {3, 50}, {4, 75}, {5, 105},
                                                           {39, 4100}, {40, 4305}};
    for (auto [index, value] : entries) EXPECT_EQ(stats->experiencePerLevel[index], value) << "entry " << index;
    EXPECT_EQ(stats->GetPlayerLevel(), 0);
    EXPECT_EQ(stats->GetPlayerCurrentExperiencePoints(), 0);
    EXPECT_EQ(stats->GetSkillPointsCount(), 0);
    for (int i = 0; i < PlayerStats::SkillCount; ++i) EXPECT_EQ(stats->GetStatLevel(static_cast<Stat>(i)), 0);
    EXPECT_EQ(stats->GetStatMaxLevel(Stat::MaxHealth), 40);
    EXPECT_EQ(stats->GetStatMaxLevel(Stat::Sneak), 20);
    EXPECT_EQ(stats->GetRequiredExperienceToLevelUp(), 5);
}

TEST_F(PlayerStatsTest, Gains_GiveLevelsAndPointsOneLevelPerGain)
{
    struct Case {
        int startExperience;
        int gains;
        int level;
        int points;
        const char* what;
    };
    // A gain adds its experience and then raises the stored level by at most one. 19 + 1 = 20 has
    // passed both 5 and 15, yet the level goes from 0 to 1. From 4304 the first gain reaches the
    // cap of 4305 and the next two add no experience, but each still lifts the level, giving 3
    // levels and 15 points.
    const std::vector<Case> cases{
        {0, 5, 1, 5, "5 experience gives level 1 and 5 points"},
        {0, 4, 0, 0, "4 experience stays at level 0"},
        {19, 1, 1, 5, "0 to 20 in one gain raises one level only"},
        {4099, 1, 1, 5, "a gain reaching 4100 still raises one level"},
        {4304, 3, 3, 15, "the cap stops experience, the lagging level catches up one per gain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a new component and empty preferences, or the level saved by the case
        // before would be loaded. Clearing them also drops the character index, so it is set
        // again.
        Engine::Runtime::Shutdown();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("CharacterIndexToLoad", 3);
        PlayerStats* stats = MakeStats();
        // Set after loading, so the stored level stays 0 however high the experience is.
        stats->currentExperiencePoints = c.startExperience;
        Gain(stats, c.gains);
        EXPECT_EQ(stats->GetPlayerLevel(), c.level);
        EXPECT_EQ(stats->GetSkillPointsCount(), c.points);
        EXPECT_LE(stats->GetPlayerCurrentExperiencePoints(), PlayerStats::ExperienceCap);
    }
}

TEST_F(PlayerStatsTest, Levels_FollowTheTableAndTheCap)
{
    PlayerStats* stats = MakeStats();
    // The level equals the number of table entries reached, held at 40. 14 has reached only the 5,
    // giving 1; 15 reaches the second entry, giving 2. 4305 reaches all 41 entries and still gives
    // 40.
    const std::vector<std::pair<int, int>> experienceToLevel{{0, 0},     {4, 0},     {5, 1},     {14, 1},
                                                             {15, 2},    {4099, 39}, {4100, 40}, {4305, 40}};
    for (auto [experience, level] : experienceToLevel) {
        // GetLevel works from the experience alone; the stored level that GetPlayerLevel returns
        // plays no part in it.
        stats->currentExperiencePoints = experience;
        EXPECT_EQ(stats->GetLevel(), level) << experience << " experience";
    }

    // There is room for 5 more below the cap. The saved value has to stop at 4305 as well as the
    // one in memory.
    stats->currentExperiencePoints = 4300;
    stats->AddExperiencePoints(Sub::Zombie_Zombeast);
    stats->AddExperiencePoints(Sub::Zombie_Zombeast);
    EXPECT_EQ(stats->GetPlayerCurrentExperiencePoints(), 4305);
    EXPECT_EQ(PlayerPrefs::GetInt("Character-3-Stats-CurrentExperiencePoints"), 4305);
}

TEST_F(PlayerStatsTest, RequiredExperience_IsTheBandWidthAndNeverReadsBeforeTheTable)
{
    PlayerStats* stats = MakeStats();
    struct Case {
        int level;
        int experience;
        int required;
        int intoLevel;
    };
    // A level's band runs from the entry before it to its own entry. At level 1 that is 5 to 15:
    // 10 wide, with 14 - 5 = 9 of it earned. At level 40 it is 4305 - 4100 = 205. Level 0 has no
    // entry before it, so it uses the first entry. At level 3 with no experience the subtraction
    // would give 0 - 30, so the answer is 0 of 5 instead.
    const std::vector<Case> cases{
        {0, 3, 5, 3},      // level 0: the base
        {1, 14, 10, 9},    // band 5..15
        {40, 4305, 205, 205},
        {3, 0, 5, 0},      // a stored level ahead of the experience: the first entry
    };
    for (const Case& c : cases) {
        stats->Level_Player = c.level;
        stats->currentExperiencePoints = c.experience;
        EXPECT_EQ(stats->GetRequiredExperienceToLevelUp(), c.required) << "level " << c.level;
        EXPECT_EQ(stats->GetExperienceIntoLevel(), c.intoLevel) << "level " << c.level;
    }
}

TEST_F(PlayerStatsTest, LevelUpStats_SpendsPointsUpToEachSkillsMaximum)
{
    PlayerStats* stats = MakeStats();
    stats->Level_Player = 40;   // 200 points, more than the skills can take
    // 60 tries are more than either skill can take. Refused tries cost nothing, so 40 + 20 points
    // are spent and 200 - 60 = 140 remain.
    for (int i = 0; i < 60; ++i) {
        stats->LevelUpStats(Stat::MaxHealth);
        stats->LevelUpStats(Stat::Sneak);
    }
    EXPECT_EQ(stats->GetStatLevel(Stat::MaxHealth), 40);
    EXPECT_EQ(stats->GetStatLevel(Stat::Sneak), 20);
    EXPECT_TRUE(stats->CheckStatLevelIfMaxed(Stat::Sneak));
    EXPECT_EQ(stats->GetSkillPointsCount(), 140);
    EXPECT_EQ(PlayerPrefs::GetInt("Character-3-Stats-MaxHealth"), 40);
    EXPECT_EQ(PlayerPrefs::GetInt("Character-3-Stats-Sneak"), 20);

    // No point left: nothing changes.
    stats->Level_Player = 12;
    // Level 12 has earned 12 * 5 = 60 points and the two skills hold exactly 60, so none is left.
    // A refused upgrade must not create a key either.
    stats->LevelUpStats(Stat::Accuracy);
    EXPECT_EQ(stats->GetStatLevel(Stat::Accuracy), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("Character-3-Stats-Accuracy"));
    // Sneak stands at 20 here, yet it leaves the gun multiplier at 1.
    EXPECT_FLOAT_EQ(stats->DamageMultiplierMelee(PlayerStats::DamageMultiplierType::Gun, Stat::Sneak), 1.0f);
}

TEST_F(PlayerStatsTest, UnknownStat_WarnsAndAnswersSafeValues)
{
    PlayerStats* stats = MakeStats();
    // 42 lies outside the listed skills, as a wrong cast from an index would.
    const auto bad = static_cast<Stat>(42);
    EXPECT_EQ(stats->GetStatLevel(bad), 0);
    EXPECT_EQ(stats->GetStatMaxLevel(bad), 0);
    // Answering "maxed" for an unknown skill agrees with its maximum of 0, and LevelUpStats below
    // takes no point for it.
    EXPECT_TRUE(stats->CheckStatLevelIfMaxed(bad));
    const PlayerStats::StatsComponent row(7, 9);
    // The row comes back unchanged, so an unknown skill cannot alter its values.
    const auto same = stats->UpdateStat(bad, row);
    EXPECT_EQ(same.currentLevel, 7);
    EXPECT_EQ(same.maxLevel, 9);
    stats->Level_Player = 1;
    stats->LevelUpStats(bad);
    EXPECT_EQ(stats->GetSkillPointsCount(), 5);
}

TEST_F(PlayerStatsTest, Keys_ArePerCharacterClampedAndRemovable)
{
    // Two characters never share a key.
    std::set<std::string> keys;
    // 1 and 11 are chosen because one is the beginning of the other. The insert reports false on a
    // duplicate, so any shared key fails the test.
    for (int index : {1, 11}) {
        for (auto suffix : PlayerStats::KeySuffixes) EXPECT_TRUE(keys.insert(PlayerStats::Key(index, suffix)).second);
    }
    EXPECT_EQ(PlayerStats::Key(11, "-Stats-Sneak"), "Character-11-Stats-Sneak");
    EXPECT_TRUE(PlayerStats::Key(-1, "-Stats-Sneak").empty());

    // Stored values are clamped on loading: 99999 becomes 4305, -4 becomes 0 and 55 becomes
    // Strength's maximum of 20, while 12 is in range and kept. The level stays 0 beside full
    // experience, so loading does not work it out again from the table.
    PlayerPrefs::SetInt("Character-3-Stats-CurrentExperiencePoints", 99999);
    PlayerPrefs::SetInt("Character-3-Stats-CurrentLevel", -4);
    PlayerPrefs::SetInt("Character-3-Stats-Strength", 55);
    PlayerPrefs::SetInt("Character-3-Stats-MaxHealth", 12);
    PlayerPrefs::SetInt("Character-4-Stats-MaxHealth", 30);
    PlayerStats* stats = MakeStats();
    EXPECT_EQ(stats->CharacterIndex(), 3);
    EXPECT_EQ(stats->GetPlayerCurrentExperiencePoints(), 4305);
    EXPECT_EQ(stats->GetPlayerLevel(), 0);
    EXPECT_EQ(stats->GetStatLevel(Stat::Strength), 20);
    EXPECT_EQ(stats->GetStatLevel(Stat::MaxHealth), 12);

    // Removal takes the index and needs no component. Character 4's value has to survive it.
    PlayerStats::RemoveProgression(3);
    for (auto suffix : PlayerStats::KeySuffixes) EXPECT_FALSE(PlayerPrefs::HasKey(PlayerStats::Key(3, suffix)));
    EXPECT_EQ(PlayerPrefs::GetInt("Character-4-Stats-MaxHealth"), 30);
}

TEST_F(PlayerStatsTest, NegativeIndex_ReadsAndWritesNoKey)
{
    PlayerPrefs::SetInt("CharacterIndexToLoad", -1);
    // This is the key that pasting -1 into the name would give. A level of 7 below would mean it
    // had been read.
    PlayerPrefs::SetInt("Character--1-Stats-CurrentLevel", 7);
    PlayerStats* stats = MakeStats();
    EXPECT_EQ(stats->GetPlayerLevel(), 0);
    // Progress still counts in memory: five gains reach 5 experience and level 1, with nothing
    // written.
    Gain(stats, 5);
    EXPECT_EQ(stats->GetPlayerLevel(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Character--1-Stats-CurrentLevel"), 7);
    EXPECT_FALSE(PlayerPrefs::HasKey("Character--1-Stats-CurrentExperiencePoints"));
}

TEST_F(PlayerStatsTest, Listeners_RunInOrderWhenInitialisationCompletes)
{
    auto* object = GameObject::Create("Stats");
    // An inactive object holds initialisation back, which gives the listeners time to register.
    // Activating it runs them in the order they were added, and the null one is passed over.
    object->SetActive(false);
    auto* stats = object->AddComponent<PlayerStats>();
    std::vector<int> calls;
    stats->PlayerStatsInitializedAddListener([&] { calls.push_back(1); });
    stats->PlayerStatsInitializedAddListener(nullptr);
    stats->PlayerStatsInitializedAddListener([&] { calls.push_back(2); });
    EXPECT_FALSE(stats->initialized);
    object->SetActive(true);
    EXPECT_TRUE(stats->initialized);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

// The skills screen built by hand the way the content builds it.
class SkillsScreenTest : public PlayerStatsTest {
protected:
    void SetUp() override
    {
        PlayerStatsTest::SetUp();
        stats = MakeStats();
        row = GameObject::CreateTemplate("SkillRow");
        // The order matters: RowText reads child 0 as the name and child 1 as the level.
        for (const char* name : {"Name", "Level"}) {
            auto* child = GameObject::CreateTemplate(name);
            child->transform()->SetParent(row->transform(), false);
            child->AddComponent<Engine::Text>();
        }
        row->AddComponent<PlayerStatsManagerCaller>();
    }

    PlayerSkillsManager* Open()
    {
        auto* screen = GameObject::Create("PlayerStatsScreen");
        // The screen stays inactive until all its references are set, because the manager fills
        // its texts and rows as soon as it starts.
        screen->SetActive(false);
        auto* parent = GameObject::Create("Rows");
        parent->transform()->SetParent(screen->transform(), false);
        auto text = [&](const char* name) {
            auto* node = GameObject::Create(name);
            node->transform()->SetParent(screen->transform(), false);
            return Engine::Ref<Engine::Text>(node->AddComponent<Engine::Text>());
        };
        auto* skills = screen->AddComponent<PlayerSkillsManager>();
        skills->SkillUi = row;
        skills->SkillsParent = parent->transform();
        skills->currentLevelText = text("Level");
        skills->currentExperienceText = text("Exp");
        skills->currentSkillPointsText = text("Points");
        skills->SkillDescTxt = text("Desc");
        skills->SkillNameTxt = text("Name");
        skills->SkillLevelTxt = text("SkillLevel");
        auto* button = GameObject::Create("LevelUp");
        button->transform()->SetParent(screen->transform(), false);
        skills->LevelUpSkillButton = button;
        screen->SetActive(true);
        return skills;
    }

    static std::string RowText(PlayerSkillsManager* skills, std::size_t rowIndex, std::size_t child)
    {
        return skills->SkillsParent->GetChild(rowIndex)->GetChild(child)->gameObject()->GetComponent<Engine::Text>()->text;
    }

    PlayerStats* stats = nullptr;
    GameObject* row = nullptr;
};

TEST_F(SkillsScreenTest, Screen_ShowsRowsHeaderAndSpendsPoints)
{
    // Level 1 earns 5 points and Stamina holds 2, which leaves 3. 14 experience is 9 into the band
    // of 10 from 5 to 15.
    stats->currentExperiencePoints = 14;
    stats->Level_Player = 1;
    stats->Level_Stamina = 2;
    // Rows are built when the screen is created, so this screen is made after the fields are set.
    PlayerSkillsManager* skills = Open();
    ASSERT_EQ(skills->SkillsParent->childCount(), 9u);
    EXPECT_EQ(RowText(skills, 0, 0), "MAX HEALTH");
    EXPECT_EQ(RowText(skills, 2, 1), "2 / 20");
    EXPECT_EQ(RowText(skills, 0, 1), "0 / 40");
    EXPECT_EQ(skills->currentLevelText->text, "LEVEL : 1");
    EXPECT_EQ(skills->currentExperienceText->text, "EXP : 9 / 10");
    EXPECT_EQ(skills->currentSkillPointsText->text, "SKILL POINTS : 3");
    // Points are available, but the button stays hidden until a skill is selected.
    EXPECT_FALSE(skills->LevelUpSkillButton->activeSelf());

    // A row press through its caller selects the skill and shows the button.
    skills->SkillsParent->GetChild(8)->gameObject()->GetComponent<PlayerStatsManagerCaller>()->LevelUpStat();
    EXPECT_EQ(skills->selectedSkill, Stat::Sneak);
    EXPECT_EQ(skills->SkillNameTxt->text, "Sneak");
    EXPECT_EQ(skills->SkillLevelTxt->text, "<b>Skill level:</b> 0");
    EXPECT_TRUE(skills->LevelUpSkillButton->activeSelf());

    // Each grant goes to the selected skill and refreshes its row, the level text and the points,
    // so after three the screen must show 3 and 0.
    for (int i = 0; i < 3; ++i) skills->LevelUpStatGranted();
    EXPECT_EQ(stats->GetStatLevel(Stat::Sneak), 3);
    EXPECT_EQ(RowText(skills, 8, 1), "3 / 20");
    EXPECT_EQ(skills->SkillLevelTxt->text, "<b>Skill level:</b> 3");
    EXPECT_EQ(skills->currentSkillPointsText->text, "SKILL POINTS : 0");
    EXPECT_FALSE(skills->LevelUpSkillButton->activeSelf()) << "the last point hides the button";
    EXPECT_EQ(PlayerPrefs::GetInt("Character-3-Stats-Sneak"), 3);
}

TEST_F(SkillsScreenTest, MaxedSkill_ShowsMaxedAndHidesTheButton)
{
    // Level 10 earns 50 points and Oxygen holds 20, so 30 are left: the button is hidden because
    // of the maximum and not for want of points.
    stats->Level_Player = 10;
    stats->Level_Oxygen = 20;
    PlayerSkillsManager* skills = Open();
    skills->LevelUpStat(Stat::Oxygen);
    EXPECT_EQ(skills->SkillLevelTxt->text, "<b>Skill level:</b> MAXED");
    EXPECT_EQ(skills->SkillDescTxt->text,
              "Improves your lungs. This will increase the time it takes before you run out of air.");
    EXPECT_FALSE(skills->LevelUpSkillButton->activeSelf());
    // Called directly, past the hidden button, the grant must still leave a full skill at 20.
    skills->LevelUpStatGranted();
    EXPECT_EQ(stats->GetStatLevel(Stat::Oxygen), 20);
}

TEST_F(SkillsScreenTest, MissingRowTemplate_IsReportedAndTheScreenStillOpens)
{
    row = nullptr;
    std::vector<std::string> titles;
    // The sink holds a reference to the local list, so it is taken out again before the test ends.
    Global::Debugging::SetSink([&](const Global::Debugging::Message& m) { titles.push_back(m.title); });
    PlayerSkillsManager* skills = Open();
    Global::Debugging::SetSink(nullptr);
    // The skill list is filled without the template; only the rows that would be copied from it
    // are absent.
    EXPECT_EQ(skills->SkillsList.size(), 9u);
    EXPECT_EQ(skills->SkillsParent->childCount(), 0u);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Cannot initialize Player Skills"), titles.end());
    EXPECT_EQ(skills->currentSkillPointsText->text, "SKILL POINTS : 0");
}

// The game's own player-stats screen, opened as the head-up button opens it.
TEST_F(PlayerStatsTest, GameScreen_OpensWithNineRowsAndSpendsAPoint)
{
    Content::RegisterHudContent();
    const GameObject* prefab = Engine::Resources::Load<GameObject>(Content::HudPaths::GameCanvas);
    ASSERT_NE(prefab, nullptr);
    auto* hub = Engine::Instantiate(prefab)->GetComponent<CanvasUIManager>();
    ASSERT_NE(hub, nullptr);
    // The stats are created before the screen opens, since the rows and the header take their
    // values from them.
    PlayerStats* stats = MakeStats();
    stats->currentExperiencePoints = 5;
    stats->Level_Player = 1;
    hub->OpenPlayerStats();
    PlayerSkillsManager* skills = PlayerSkillsManager::Instance.Get();
    ASSERT_NE(skills, nullptr);
    ASSERT_EQ(skills->SkillsParent->childCount(), 9u);
    // Raising the click events instead of calling the manager also covers the wiring of the
    // content. Row 6 is Accuracy, and one of the 5 points goes into it, leaving 4.
    skills->SkillsParent->GetChild(6)->gameObject()->GetComponent<Engine::Button>()->onClick.Raise();
    EXPECT_EQ(skills->selectedSkill, Stat::Accuracy);
    ASSERT_TRUE(skills->LevelUpSkillButton->activeSelf());
    skills->LevelUpSkillButton->GetComponent<Engine::Button>()->onClick.Raise();
    EXPECT_EQ(stats->GetStatLevel(Stat::Accuracy), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Character-3-Stats-Accuracy"), 1);
    EXPECT_EQ(skills->currentSkillPointsText->text, "SKILL POINTS : 4");
}

} // namespace
