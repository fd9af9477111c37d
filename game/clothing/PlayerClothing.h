#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class PlayerSetup;
class CharacterInfo;

// The player's worn clothing. So far it takes the character's look; dressing the model comes
// with the clothing's own work.
class PlayerClothing : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerClothing)

public:
    Engine::Ref<PlayerSetup> setup;

    void SetClothing(const CharacterInfo& info);
    int TimesDressed() const { return m_Dressed; }
    // First person hides what would block the view; the model's variants come with dressing.
    void FirstPersonView(bool mode) { m_FirstPerson = mode; }
    bool IsFirstPersonView() const { return m_FirstPerson; }

private:
    int m_Dressed = 0;
    bool m_FirstPerson = false;
};
