#pragma once

namespace Content {

// Registers every scene (by build index) and template (by resource path) the game has.
// Safe to call more than once.
void RegisterAll();

// A check scene outside the game's flow (sky, fog, sun, text and a button that counts its clicks),
// reachable with --scene for render and input checks.
inline constexpr int RenderCheckSceneIndex = 90;

} // namespace Content
