#pragma once

namespace Global {

// What the game tells the engine before anything runs: the AI sight layer names and the
// member names of the game's enumerations for text formatting. The app calls it at start,
// tests call it in their set-up; calling it again changes nothing.
void RegisterEngineSettings();

} // namespace Global
