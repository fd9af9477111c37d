#pragma once

namespace Content {

inline constexpr const char* CharacterSlotTemplatePath = "UI/Menu/CharacterSlot";
inline constexpr const char* DeleteCharacterTemplatePath = "UI/Menu/DeleteCharacter";
inline constexpr const char* ExitGameTemplatePath = "UI/Menu/ExitGame";
inline constexpr const char* GameProgressTemplatePath = "UI/Menu/GameProgress";
inline constexpr const char* AboutGameTemplatePath = "UI/Menu/AboutGame";
// The preview of occupation i: "Characters/Male/<name>" and "Characters/Female/<name>".
inline constexpr const char* PreviewTemplateFolder = "Characters";

// The five occupations in creator order.
inline constexpr const char* Occupations[] = {"Farmer", "Police", "Mechanic", "Nurse", "Military"};

// Registers the menu's templates.
void RegisterMenuContent();
// Builds the main menu scene (build index 1).
void BuildMainMenu();

} // namespace Content
