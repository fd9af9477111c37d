#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Camera;
class Renderer;
} // namespace Engine

class Billboard;

// Switches the renderers of tagged objects on inside the camera's view and off outside it,
// testing again only when the camera has moved.
class LFC : public Engine::MonoBehaviour {
    QV_COMPONENT(LFC)

public:
    enum class SearchMethod : std::int32_t { Normal = 0, Static = 1 };

    Engine::Ref<Engine::Camera> playerCamera;
    int TotalObjects = 0;
    int VisibleObjects = 0;
    Engine::Vector3 LP;
    Engine::Quaternion LR{0.0f, 0.0f, 0.0f, 0.0f};
    bool OS = false;
    std::vector<Engine::Ref<Engine::GameObject>> SFCO;
    std::vector<Engine::Ref<Engine::Renderer>> SFCO_Renderer;
    bool run = false;
    std::vector<std::string> tagsToCull;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Populate(const std::vector<std::string>& TagsToCull);
    void Check(SearchMethod Mode);

private:
    // Beside each controlled renderer: the billboard on its object, if any, and whether this
    // culling put it out of view (it is then not turned until it may be seen again).
    struct Controlled {
        Engine::Ref<Billboard> billboard;
        bool isBillboard = false;
        bool hidden = false;
    };
    bool Test(Engine::Renderer& renderer, Controlled& controlled) const;
    // The frustum test of a box, as the camera's own, with the planes' reaches worked out once.
    bool Inside(const Engine::Bounds& box) const;
    // Every billboard this culling hid is turned again and left to the manager.
    void ReleaseHidden();

    std::vector<Controlled> _controlled;
    std::array<Engine::Plane, 6> _planes{};
    std::array<Engine::Vector3, 6> _absNormals{};
};
