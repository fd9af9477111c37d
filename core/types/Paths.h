/*
 * Collects folder and file names as compile-time strings, so that code that writes a path and code
 * that reads it can share one spelling.
 */
#pragma once

namespace Global {

// Names of the save folders and files, and of the resource folders the game loads from.
class Paths {
public:
    // Save names are part of the stored format: after a change to one, data written under the old
    // name is no longer found.
    static constexpr char SAVEPATHPARENT_PLAYER[] = "plyr";
    static constexpr char SAVEPATHPARENT_WORLD[] = "wrld";
    static constexpr char SAVEPATH_PLAYER_INFO[] = "plyrnf";
    static constexpr char SAVEPATH_PLAYER_ITEMS[] = "itms";
    static constexpr char SAVEPATH_PLAYER_ITEMSHOTKEY[] = "itmshtky";
    static constexpr char SAVEPATH_WORLD_INFO[] = "wrldnf";
    static constexpr char SAVEPATH_WORLD_BUILDINGS[] = "wrldbldngs";
    static constexpr char SAVEPATH_WORLD_CARS[] = "crs";
    static constexpr char SAVEPATH_WORLD_STORAGE[] = "strg";
    static constexpr char SAVEPATH_WORLD_CARSTORAGEITEMS[] = "crstrg";
    static constexpr char SAVEPATHPREFIX_WORLD_STORAGEIDS[] = "ids";
    static constexpr char SAVEPATHPREFIX_WORLD_STORAGEITEMS[] = "itms_";
    // Same text as SAVEPATHPREFIX_WORLD_STORAGEITEMS, so the prefix alone does not tell the two
    // kinds apart; they need separate folders or distinct suffixes.
    static constexpr char SAVEPATHPREFIX_WORLD_CARSTORAGEITEMS[] = "itms_";
    static constexpr char SAVEPATH_PLACED_ITEMS[] = "plcditms";
    static constexpr char RESOURCES_CLOTHING_FOLDER[] = "ItemClothingPrefabs";
    static constexpr char RESOURCES_BUILDING_PREFAB_FOLDER[] = "ItemBuildingPrefab";
    static constexpr char RESOURCES_PLANTS_PREFAB_FOLDER[] = "PlantsPrefab";
    static constexpr char RESOURCES_HAIR_FOLDER[] = "ItemHairPrefabs";
    static constexpr char RESOURCES_EYES_FOLDER[] = "ItemEyesPrefabs";
    static constexpr char RESOURCES_EYEBROWS_FOLDER[] = "ItemEyebrowsPrefabs";
};

} // namespace Global
