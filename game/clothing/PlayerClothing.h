#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

class PlayerSetup;
class CharacterInfo;
class ClothingItem;
namespace Engine { class GameObject; }

// The player's worn clothing. So far it takes the character's look; dressing the model comes
// with the clothing's own work.
class PlayerClothing : public Engine::MonoBehaviour {
    QV_COMPONENT(PlayerClothing)

public:
    Engine::Ref<PlayerSetup> setup;

    void SetClothing(const CharacterInfo& info);
    // Puts a garment on; answers the object made for it, or none when refused.
    Engine::GameObject* ChangeCloth(std::shared_ptr<ClothingItem> Clothing, bool IsLoadOnly);
    const std::shared_ptr<ClothingItem>& LastChangedCloth() const { return m_LastChanged; }
    int TimesDressed() const { return m_Dressed; }
    // First person hides what would block the view; the model's variants come with dressing.
    void FirstPersonView(bool mode) { m_FirstPerson = mode; }
    bool IsFirstPersonView() const { return m_FirstPerson; }

private:
    int m_Dressed = 0;
    std::shared_ptr<ClothingItem> m_LastChanged;
    bool m_FirstPerson = false;
};
