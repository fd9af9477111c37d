#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <filesystem>
#include <string>

namespace Engine {
class Camera;
class GameObject;
}

// Editor-time: renders each child of its own object alone into a square transparent PNG named
// after the child, the item icons.
class MeshIconGenerator : public Engine::MonoBehaviour {
    QV_COMPONENT(MeshIconGenerator)

public:
    MeshIconGenerator() = default;
    MeshIconGenerator(const MeshIconGenerator& other) = default;

    Engine::Ref<Engine::Camera> Cam;
    std::string SaveFolder = "Icons";
    int ResolutionX = 1920;
    int ResolutionY = 1920;
    // The folder SaveFolder is taken in: the game's data folder unless set.
    std::filesystem::path DataFolder;

    // Orthographic, transparent black background, aspect of the resolution.
    void InitializeCamera();
    void SetupRenderers();
    // Centres Target on its largest qualifying mesh renderer and turns it to show its long side.
    void SetupRenderer(Engine::GameObject* Target);
    // Each child alone, in child order.
    void CaptureImages();
    // False (reported "Failed saving icon for <name>") when the name would leave the folder, the
    // object draws nothing or the image cannot be rendered or written.
    bool CaptureImage(Engine::GameObject* Target);

    int savedCount() const { return m_Saved; }
    int failedCount() const { return m_Failed; }
    // Icon names keep to ASCII letters, digits, blanks, "_" and "-".
    static bool IsSafeIconName(const std::string& name);

private:
    void FrameCamera(Engine::GameObject* Target);

    int m_Saved = 0;
    int m_Failed = 0;
};
