#include "game/clothing/PlayerClothing.h"

#include "game/player/CharacterInfo.h"
#include "game/player/PlayerSetup.h"

void PlayerClothing::SetClothing(const CharacterInfo& /*info*/) { ++m_Dressed; }
