#pragma once

// The HUD progress bar of draws and fuses, kept in its own unit: the HUD's headers and the
// inventory's cannot share one.
namespace HeldItemProgressBar {

// A bar that fills by itself over the duration; replaces any shown one. Nothing without a HUD.
void Show(float seconds);
void Hide();

} // namespace HeldItemProgressBar
