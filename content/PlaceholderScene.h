#pragma once

namespace Content {

// A lit, fogged 3D scene under a sky, with a canvas holding a title, a button and a slider
// (the slider sets the sun's intensity; the button counts its clicks).
void BuildPlaceholderScene();

} // namespace Content
