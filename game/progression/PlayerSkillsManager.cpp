/*
 * Builds and runs a screen that lists the player's skills and spends skill points on them. Awake
 * builds the rows once from a fixed text table and binds the clicks; OnEnable then fills in the
 * levels and header lines on each showing. Choosing a skill may reveal the level-up button, and
 * pressing that button does the spending. Levels and points belong to PlayerStats: the values here
 * are copies, so Refresh reads them again after a change. The visible rows, SkillsList and the
 * skill enumeration share one order, which the lookups by index rely on.
 */
#include "game/progression/PlayerSkillsManager.h"

#include "core/common/Debugging.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/progression/PlayerStatsManagerCaller.h"

#include <cctype>
#include <exception>
#include <stdexcept>

using Global::Debugging;

Engine::Ref<PlayerSkillsManager> PlayerSkillsManager::Instance;

namespace {

struct SkillRow {
    const char* name;
    const char* nickName;
    const char* description;
};

// The position in this table is the skill's enumeration value, so the order must follow
// PlayerStatsList. The size comes from SkillCount: a skill added there without a row here would
// leave null text pointers.
constexpr SkillRow Rows[PlayerStats::SkillCount] = {
    {"MaxHealth", "Max Health", "Increases your Max Health."},
    {"HealthRegen", "Health Regen", "Gives you health regeneration over time."},
    {"Stamina", "Stamina",
     "Improves your stamina to increase the time before you get too tired to be unable to run and jump."},
    {"Hunger", "Hunger", "Increases the time it takes before you get hungry."},
    {"Thirst", "Thirst", "Increases the time it takes before you get thirsty."},
    {"Oxygen", "Oxygen", "Improves your lungs. This will increase the time it takes before you run out of air."},
    {"Accuracy", "Accuracy", "Improves your aiming ability when using guns. It will be easier to shoot."},
    {"Strength", "Strength", "Improves your strength. Hitting with melee weapons will improve damage."},
    {"Sneak", "Sneak",
     "Reduces the noise you produce when walking or running. It will be easier to sneak around zombies."},
};

std::string Upper(std::string text)
{
    // toupper is undefined for negative values other than EOF, and a plain char outside ASCII may
    // be negative, hence the cast to unsigned char.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

Engine::Text* ChildText(Engine::Transform* row, std::size_t index)
{
    if (row == nullptr || index >= row->childCount()) return nullptr;
    return row->GetChild(index)->gameObject()->GetComponentInChildren<Engine::Text>(true);
}

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value)
{
    if (Engine::Text* t = text.Get()) t->text = value;
}

void ShowButton(const Engine::Ref<Engine::GameObject>& button, bool show)
{
    if (Engine::GameObject* b = button.Get()) b->SetActive(show);
}

} // namespace

void PlayerSkillsManager::Awake()
{
    Instance = this;
    Initialize();
}

void PlayerSkillsManager::OnDestroy()
{
    // The check matters when a newer screen has already replaced this one: the late removal of the
    // old screen must not clear the new one's Instance.
    if (Instance.Get() == this) Instance.Reset();
}

void PlayerSkillsManager::Initialize()
{
    // The flag is raised before the work, so a build that ends in the catch below is not tried
    // again and no rows are added twice.
    if (m_Initialized) return;
    m_Initialized = true;
    try {
        SkillsList.clear();
        for (int i = 0; i < PlayerStats::SkillCount; ++i)
            SkillsList.emplace_back(Rows[i].name, Rows[i].nickName, Rows[i].description,
                                    static_cast<PlayerStatsList>(i));
        // Clicks are bound per copy: a template's listeners are not copied.
        if (Engine::GameObject* levelUp = LevelUpSkillButton.Get())
            if (Engine::Button* button = levelUp->GetComponent<Engine::Button>()) {
                // The listener holds a Ref and not a plain pointer, so a click that arrives after
                // the screen is gone does nothing.
                Engine::Ref<PlayerSkillsManager> self = this;
                button->onClick.AddListener([self] {
                    if (PlayerSkillsManager* me = self.Get()) me->LevelUpStatGranted();
                });
            }
        const PlayerStats* stats = PlayerStats::Instance.Get();
        Engine::GameObject* rowTemplate = SkillUi.Get();
        if (rowTemplate == nullptr || !SkillsParent)
            throw std::runtime_error(rowTemplate == nullptr ? "The skill row template is missing"
                                                            : "The parent of the skill rows is missing");
        for (auto& row : SkillsList) {
            // Without stats the row keeps the levels it was constructed with. Just the name is
            // written to the new object here; the level text in child 1 comes from Refresh.
            if (stats != nullptr) row = stats->UpdateStat(row.stat, row);
            Engine::GameObject* rowObject = Engine::Instantiate(rowTemplate, SkillsParent.Get(), false);
            if (Engine::Text* name = ChildText(rowObject->transform(), 0)) name->text = Upper(row.nickName);
            PlayerStatsManagerCaller* caller = rowObject->GetComponent<PlayerStatsManagerCaller>();
            if (caller == nullptr) caller = rowObject->AddComponent<PlayerStatsManagerCaller>();
            caller->statType = row.stat;
            if (Engine::Button* button = rowObject->GetComponent<Engine::Button>()) {
                Engine::Ref<PlayerStatsManagerCaller> target = caller;
                button->onClick.AddListener([target] {
                    if (PlayerStatsManagerCaller* c = target.Get()) c->LevelUpStat();
                });
            }
        }
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot initialize Player Skills",
                         std::string("An error has occured while initializing Player Skills.\n\n") + e.what(), {},
                         gameObject()->name);
    }
}

void PlayerSkillsManager::OnEnable()
{
    try {
        Refresh();
        if (const PlayerStats* stats = PlayerStats::Instance.Get()) {
            SetText(currentLevelText, "LEVEL : " + std::to_string(stats->GetPlayerLevel()));
            SetText(currentExperienceText, "EXP : " + std::to_string(stats->GetExperienceIntoLevel()) + " / " +
                                               std::to_string(stats->GetRequiredExperienceToLevelUp()));
        }
        // Hidden on each showing, even if a skill is still selected; a row has to be pressed again
        // to bring the button back.
        ShowButton(LevelUpSkillButton, false);
    } catch (const std::exception& e) {
        Debugging::Print(Debugging::MessageLevel::Error, "Cannot initialize (enable) Player Skills",
                         std::string("An error has occured while initializing (enable) Player Skills.\n\n") + e.what(),
                         {}, gameObject()->name);
    }
}

void PlayerSkillsManager::Refresh()
{
    const PlayerStats* stats = PlayerStats::Instance.Get();
    Engine::Transform* parent = SkillsParent.Get();
    const std::size_t rowObjects = parent != nullptr ? parent->childCount() : 0;
    // Row i is taken to be child i of SkillsParent, so the parent must hold nothing ahead of the
    // skill rows. The child count also bounds the loop, for the case where the build stopped
    // early.
    for (std::size_t i = 0; i < SkillsList.size() && i < rowObjects && stats != nullptr; ++i) {
        SkillsList[i] = stats->UpdateStat(SkillsList[i].stat, SkillsList[i]);
        if (Engine::Text* level = ChildText(parent->GetChild(i), 1))
            level->text = std::to_string(SkillsList[i].currentLevel) + " / " + std::to_string(SkillsList[i].maxLevel);
    }
    if (stats == nullptr) return;
    // selectedSkill starts as MaxHealth, so without this check its level would appear before the
    // player had picked anything.
    if (m_HasSelection) SetText(SkillLevelTxt, "<b>Skill level:</b> " + std::to_string(stats->GetStatLevel(selectedSkill)));
    const int points = stats->GetSkillPointsCount();
    // Refresh can hide the button once the last point is spent, but it does not show it;
    // LevelUpStat does that.
    if (points <= 0 && LevelUpSkillButton && LevelUpSkillButton->activeSelf()) ShowButton(LevelUpSkillButton, false);
    SetText(currentSkillPointsText, "SKILL POINTS : " + std::to_string(points));
}

void PlayerSkillsManager::LevelUpStat(PlayerStatsList stat)
{
    const auto index = static_cast<std::size_t>(stat);
    if (index >= SkillsList.size()) return;
    selectedSkill = stat;
    selectedSkillCmpt = SkillsList[index];
    m_HasSelection = true;
    const PlayerStats* stats = PlayerStats::Instance.Get();
    if (stats == nullptr) return;
    SetText(SkillDescTxt, selectedSkillCmpt.description);
    SetText(SkillNameTxt, selectedSkillCmpt.nickName);
    if (stats->CheckStatLevelIfMaxed(stat)) {
        SetText(SkillLevelTxt, "<b>Skill level:</b> MAXED");
        ShowButton(LevelUpSkillButton, false);
        return;
    }
    SkillsList[index] = stats->UpdateStat(stat, SkillsList[index]);
    // Copied a second time because the copy above was taken before UpdateStat refreshed the
    // levels.
    selectedSkillCmpt = SkillsList[index];
    SetText(SkillLevelTxt, "<b>Skill level:</b> " + std::to_string(selectedSkillCmpt.currentLevel));
    // Despite the method's name no point is spent here; the press just offers the button when
    // there is a point to spend.
    ShowButton(LevelUpSkillButton, stats->GetSkillPointsCount() > 0);
}

void PlayerSkillsManager::LevelUpStatGranted()
{
    // LevelUpStats makes its own checks for points and maximum, so a refused press changes nothing
    // and Refresh redraws the same numbers.
    if (PlayerStats* stats = PlayerStats::Instance.Get()) stats->LevelUpStats(selectedSkill);
    Refresh();
}

void PlayerSkillsManager::Close()
{
    Engine::GameObject* parent = gameObject()->Parent();
    Engine::Destroy(parent != nullptr ? parent : gameObject());
}
