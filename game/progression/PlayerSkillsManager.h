#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/progression/PlayerStats.h"

#include <string>
#include <vector>

namespace Engine {
class Text;
}

// The skills screen: one row per skill, the header lines and the selected skill's detail, with
// a button that spends a point on it.
class PlayerSkillsManager : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerSkillsManager)

public:
    using StatsComponent = PlayerStats::StatsComponent;
    using PlayerStatsList = PlayerStats::PlayerStatsList;

    static Engine::Ref<PlayerSkillsManager> Instance;

    // The nine rows in skill order.
    std::vector<StatsComponent> SkillsList;
    // One row: child 0 shows the name, child 1 the level against the maximum.
    Engine::Ref<Engine::GameObject> SkillUi;
    Engine::Ref<Engine::Transform> SkillsParent;
    Engine::Ref<Engine::Text> currentLevelText;
    Engine::Ref<Engine::Text> currentExperienceText;
    Engine::Ref<Engine::Text> currentSkillPointsText;
    Engine::Ref<Engine::Text> SkillDescTxt;
    Engine::Ref<Engine::Text> SkillNameTxt;
    Engine::Ref<Engine::Text> SkillLevelTxt;
    Engine::Ref<Engine::GameObject> LevelUpSkillButton;
    PlayerStatsList selectedSkill = PlayerStatsList::MaxHealth;
    StatsComponent selectedSkillCmpt;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Initialize();
    void Refresh();
    // A row was pressed.
    void LevelUpStat(PlayerStatsList stat);
    // The level-up button: spends a point on the selected skill.
    void LevelUpStatGranted();
    // Destroys the screen: the parent of this component's object (the object itself at the root).
    void Close();
    int GetStatIndex(PlayerStatsList stat) const { return static_cast<int>(stat); }
    bool HasSelection() const { return m_HasSelection; }

private:
    bool m_HasSelection = false;
    bool m_Initialized = false;
};
