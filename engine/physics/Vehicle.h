#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace Engine {
class WheelCollider;
}

namespace Engine::detail {

// The ray-cast vehicle a body with wheels becomes; rebuilt whenever its set of wheels changes.
// The world runs it before each step.
struct VehicleState {
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<WheelCollider*> wheels;  // by vehicle wheel index
    float lastStep = 0.02f;

    VehicleState() = default;
    VehicleState(const VehicleState&) = delete;
    VehicleState& operator=(const VehicleState&) = delete;
    ~VehicleState() = default;
};

} // namespace Engine::detail
