#pragma once

class PlayerCamera;

namespace Engine {
class Transform;
}

namespace Content {

// Completes the player's camera rig on the template: the effects component with its shake and
// motion curves, the per-layer culling, the audio listener and the weather and water effect
// objects on the camera node.
void AddCameraRig(PlayerCamera* camera, Engine::Transform* cameraNode);

} // namespace Content
