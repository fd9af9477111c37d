/*
 * Photographs the children of one rig object, one at a time, through an orthographic camera and
 * saves each picture as a PNG. InitializeCamera and SetupRenderers come first: they set the
 * projection and the pose that the capture relies on. CaptureImages then switches the children on
 * in turn and hands them to CaptureImage, which frames, renders, reads back and writes. The camera
 * is shared by the captures, so its target texture is cleared after a success as well as after a
 * failure.
 */
#include "tools/MeshIconGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Walks the tree depth first and stops at an object that is switched off, so its whole subtree is
// left out even where objects below it are on. The test looks at the object's own flag, not at its
// parents above t.
void ActiveMeshRenderers(Engine::Transform* t, std::vector<Engine::MeshRenderer*>& out)
{
    if (!t->gameObject()->activeSelf()) return;
    for (auto* r : t->gameObject()->GetComponents<Engine::MeshRenderer>()) out.push_back(r);
    for (std::size_t i = 0; i < t->childCount(); ++i) ActiveMeshRenderers(t->GetChild(i), out);
}

} // namespace

// Dots and slashes are outside the set, so a name joined to the save folder cannot climb out of it
// or add a subfolder. The ranges are spelled out because isalnum depends on the locale.
bool MeshIconGenerator::IsSafeIconName(const std::string& name)
{
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
               c == '-';
    });
}

// The aspect is taken here once; after a change of resolution this has to run again, as
// FrameCamera computes its fit from the current resolution.
void MeshIconGenerator::InitializeCamera()
{
    if (!Cam) {
        Engine::Log::Error("Please set the Camera!");
        return;
    }
    Cam->SetAspect(static_cast<float>(ResolutionX) / static_cast<float>(ResolutionY));
    Cam->orthographic = true;
    Cam->clearFlags = Engine::CameraClearFlags::SolidColor;
    Cam->backgroundColor = Engine::Color(0, 0, 0, 0);
}

void MeshIconGenerator::SetupRenderers()
{
    Engine::Transform* rig = transform();
    for (std::size_t i = 0; i < rig->childCount(); ++i) SetupRenderer(rig->GetChild(i)->gameObject());
}

void MeshIconGenerator::SetupRenderer(Engine::GameObject* Target)
{
    if (!Target) return;
    std::vector<Engine::MeshRenderer*> renderers;
    // Target's own renderer can enter the list twice. The repeat does no harm, because a size
    // equal to the best is passed over below.
    if (auto* own = Target->GetComponent<Engine::MeshRenderer>()) renderers.push_back(own);
    // Target itself is visited even while it is switched off for the captures.
    for (auto* r : Target->GetComponents<Engine::MeshRenderer>()) renderers.push_back(r);
    for (std::size_t i = 0; i < Target->transform()->childCount(); ++i)
        ActiveMeshRenderers(Target->transform()->GetChild(i), renderers);

    Engine::MeshRenderer* best = nullptr;
    float bestSize = 0.0f;
    for (auto* r : renderers) {
        const float size = r->bounds().size().magnitude();
        // Ties keep the renderer found first, and one with empty bounds cannot win.
        if (size <= bestSize) continue;
        Engine::Transform* own = r->transform();
        Engine::Transform* parent = own->parent();
        // Three places count: on Target, directly below it, or below an object with a LODGroup but
        // not as its first child. With LOD children 0, 1 and 2 under such a group, 1 and 2
        // qualify.
        const bool qualifies = r->gameObject() == Target || (parent && parent->gameObject() == Target) ||
                               (parent && parent->gameObject()->GetComponent<Engine::LODGroup>() &&
                                own->GetSiblingIndex() >= 1);
        if (!qualifies) continue;
        best = r;
        bestSize = size;
    }
    if (!best) return;

    Engine::Transform* t = Target->transform();
    // Moves Target so that the chosen bounds are centred on the world origin: at (5, 0, 0) with a
    // centre of (5, 1, 0) it goes to (0, -1, 0).
    t->SetPosition(t->position() - best->bounds().center);
    // Read again after the move, because max() is compared below. Around the origin it is half the
    // size, so max().x against max().y compares width with height: a size of (2, 1, 4) gives 1 >
    // 0.5 and a quarter turn about z.
    const Engine::Bounds b = best->bounds();
    const Engine::Vector3 size = b.size();
    if (best->gameObject() == Target) {
        t->SetRotation(Engine::Quaternion::Euler(-90, 0, 90));
    } else if (size.x > size.z && size.y > size.z) {
        t->SetRotation(Engine::Quaternion::Euler(0, 90, 0));
    } else if (b.max().x > b.max().y) {
        t->Rotate({0, 0, 90});
    } else if (size.x > size.z) {
        t->Rotate({0, 90, 0});
    }
}

// Sizes the view first and moves the camera afterwards. That order works because the fit depends
// on the camera's orientation, not on its position.
void MeshIconGenerator::FrameCamera(Engine::GameObject* Target)
{
    std::vector<Engine::MeshRenderer*> renderers;
    ActiveMeshRenderers(Target->transform(), renderers);
    if (renderers.empty()) return;
    Engine::Bounds all = renderers.front()->bounds();
    for (auto* r : renderers) all.Encapsulate(r->bounds());
    // Fit the box's corners as the camera sees them, with a small margin.
    const Engine::Matrix4x4 view = Cam->worldToCameraMatrix();
    float halfWidth = 0.0f, halfHeight = 0.0f;
    const Engine::Vector3 lo = all.min(), hi = all.max();
    for (int i = 0; i < 8; ++i) {
        const Engine::Vector3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        // Subtracting the centre as seen by the camera cancels the camera's position and leaves
        // offsets along its right and up axes.
        const Engine::Vector3 p = view.MultiplyPoint(corner) - view.MultiplyPoint(all.center);
        halfWidth = std::max(halfWidth, std::abs(p.x));
        halfHeight = std::max(halfHeight, std::abs(p.y));
    }
    const float aspect = static_cast<float>(ResolutionX) / static_cast<float>(ResolutionY);
    // The size is half the view's height, so the half width is divided by the aspect to compare.
    // Half extents of 3 wide and 1 high at aspect 1 give 3 * 1.15 = 3.45. The 0.01 keeps an object
    // without extent from giving a view of size 0.
    Cam->orthographicSize = std::max({halfHeight, halfWidth / aspect, 0.01f}) * 1.15f;
    // Half the box's diagonal plus 1, so the nearest corner is at least 1 ahead of the camera and
    // the farthest at most 2 * reach - 1, inside the far plane.
    const float reach = all.extents.magnitude() + 1.0f;
    Cam->transform()->SetPosition(all.center - Cam->transform()->forward() * reach);
    Cam->nearClipPlane = 0.01f;
    Cam->farClipPlane = reach * 2.0f + 1.0f;
}

void MeshIconGenerator::CaptureImages()
{
    Engine::Transform* rig = transform();
    if (rig->childCount() == 0) return;
    // Switched off before the first capture, or later siblings would show in the earlier pictures.
    // The children stay off when the method returns.
    for (std::size_t i = 0; i < rig->childCount(); ++i) rig->GetChild(i)->gameObject()->SetActive(false);
    for (std::size_t i = 0; i < rig->childCount(); ++i) {
        Engine::GameObject* child = rig->GetChild(i)->gameObject();
        child->SetActive(true);
        CaptureImage(child);
        child->SetActive(false);
    }
}

// Each problem is thrown and ends in the one handler below, which undoes the camera and texture
// state and counts the failure; no exception of that kind reaches CaptureImages, so the next child
// still gets its turn.
bool MeshIconGenerator::CaptureImage(Engine::GameObject* Target)
{
    const std::string name = Target ? Target->name : std::string();
    std::shared_ptr<Engine::RenderTexture> target;
    try {
        if (!Target) throw std::runtime_error("no object");
        if (!IsSafeIconName(name))
            throw std::runtime_error("the name may hold only ASCII letters, digits, blanks, '_' and '-'");
        if (!Cam) throw std::runtime_error("no camera");
        std::vector<Engine::MeshRenderer*> renderers;
        ActiveMeshRenderers(Target->transform(), renderers);
        if (renderers.empty()) throw std::runtime_error("it has no mesh renderer to draw");
        const std::filesystem::path base = DataFolder.empty() ? std::filesystem::path(QUORVALE_GAME_DATA_DIR) : DataFolder;
        const std::filesystem::path path = base / SaveFolder / (name + ".png");
        // The old icon goes before rendering starts, so a failure from here on leaves no outdated
        // picture that could pass for a new one.
        if (!Engine::FileSystem::DeleteFile(path)) throw std::runtime_error("the old icon cannot be removed");
        if (!Engine::FileSystem::CreateDirectories(path.parent_path())) throw std::runtime_error("no folder for it");

        FrameCamera(Target);
        target = Engine::RenderTexture::GetTemporary(ResolutionX, ResolutionY);
        Cam->targetTexture = target;
        if (!Cam->Render()) throw std::runtime_error("the camera cannot render off screen");
        // ReadPixels is given no source; it reads from the active texture, so this has to be set
        // after the render and before the read.
        Engine::RenderTexture::active = target;
        Engine::Texture2D image(ResolutionX, ResolutionY);
        if (!image.ReadPixels(Engine::Rect(0, 0, static_cast<float>(ResolutionX), static_cast<float>(ResolutionY)), 0, 0))
            throw std::runtime_error("the pixels cannot be read");
        const auto png = Engine::ImageConversion::EncodeToPNG(image);
        std::string why;
        if (png.empty() || !Engine::FileSystem::WriteAllBytesAtomic(path, png, &why))
            throw std::runtime_error("the file cannot be written: " + why);
        // The camera and the active slot let go of the texture before it is returned to the pool,
        // where another user may pick it up.
        Cam->targetTexture = nullptr;
        Engine::RenderTexture::active = nullptr;
        Engine::RenderTexture::ReleaseTemporary(target);
        Engine::Log::Info("Saved icon for " + name);
        ++m_Saved;
        return true;
    } catch (const std::exception& e) {
        if (Cam) Cam->targetTexture = nullptr;
        Engine::RenderTexture::active = nullptr;
        if (target) Engine::RenderTexture::ReleaseTemporary(target);
        Engine::Log::Error("Failed saving icon for " + name + ": " + e.what());
        ++m_Failed;
        return false;
    }
}
