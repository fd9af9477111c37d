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
class Mesh;
class Renderer;
class Transform;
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
    // What the test keeps of each controlled renderer, side by side, so that a pass over
    // thousands of objects that did not change reads this list and the change stamps only.
    struct Controlled {
        // The world box, or for a billboard out of view a box holding it in any facing.
        Engine::Bounds box;
        // The object's stamps when the box and flag were read (0: read them again).
        std::uint64_t pose = 0;
        std::uint64_t shape = 0;
        std::uint32_t slot = 0;
        // The renderer's enabled flag as read or set under that stamp.
        bool enabled = false;
        // A mesh renderer: its box changes only with the stamps or a mesh's box.
        bool cacheable = false;
        bool isBillboard = false;
        // This culling put the billboard out of view (it is not turned until it may be seen).
        bool hidden = false;
        // `box` is the any-facing box of a hidden billboard.
        bool anyTurn = false;
    };
    struct Source {
        const Engine::Mesh* mesh = nullptr;
        const Engine::Transform* transform = nullptr;
    };
    // The test read afresh from the objects; the entry then holds what was read.
    bool Test(Engine::Renderer& renderer, Controlled& controlled, Source& source, const Engine::Ref<Billboard>& billboard) const;
    // The answer from the entry alone when the object's shape did not change (a move or turn
    // gives a new box from its mesh and transform, not from the renderer): 1 inside, 0 out,
    // -1 when the objects must be asked.
    int Kept(Controlled& controlled, const Source& source, bool meshesKept) const;
    // The frustum test of a box, as the camera's own, with the planes' reaches worked out once.
    bool Inside(const Engine::Bounds& box) const;
    // Every billboard this culling hid is turned again and left to the manager.
    void ReleaseHidden();

    std::vector<Controlled> _controlled;
    // Beside it: the billboard on each object, if any, and what a mesh renderer's box is made
    // of (good while the object's shape stamp stands).
    std::vector<Engine::Ref<Billboard>> _billboards;
    std::vector<Source> _sources;
    std::uint64_t _meshEpoch = 0;
    std::array<Engine::Plane, 6> _planes{};
    std::array<Engine::Vector3, 6> _absNormals{};
};
