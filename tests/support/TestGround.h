#pragma once

#include "engine/platform/PlayerPrefs.h"
#include "menus/world/MapList.h"

namespace TestSupport {

// The flat test ground's map index: a map of the list the menus do not offer.
inline int TestGroundMap() { return MapList::TestGroundIndex(); }
inline int TestGroundScene() { return MapList::SceneOf(TestGroundMap()); }
// Makes the next start of the game scene load the test ground.
inline void UseTestGround() { Engine::PlayerPrefs::SetInt("WorldMapToLoad", TestGroundMap()); }

} // namespace TestSupport
