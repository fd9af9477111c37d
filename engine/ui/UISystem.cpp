/*
 * Connects the UI to the frame: Install registers a layout and event step with the runtime and a
 * draw-list builder with the render system. Layout runs before events, so they are processed
 * against current rectangles, and again before drawing, so changes made by handlers show in the
 * same build. Both passes walk the transform hierarchy from the canvases, and drawing order
 * follows from that walk.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine {

namespace {

// Runs every fitter of the object, then every layout group, in component order. Walked twice a
// frame over every shown element, so it reads the component list in place instead of copying it
// once per kind; a layout call only resizes transforms, but the index is checked again each step.
void LayOutObject(GameObject* go)
{
    const auto& components = go->Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (auto* fitter = dynamic_cast<ContentSizeFitter*>(components[i].get()); fitter && fitter->isActiveAndEnabled())
            fitter->SetLayout();
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (auto* group = dynamic_cast<LayoutGroup*>(components[i].get()); group && group->isActiveAndEnabled())
            group->SetLayout();
    }
}

void LayoutTree(Transform* t)
{
    if (auto* rt = dynamic_cast<RectTransform*>(t)) {
        // The rectangle is synced before its fitters and groups run, and children come afterwards,
        // because their size can depend on this one.
        rt->SyncWithParent();
        LayOutObject(rt->gameObject());
    }
    for (Transform* child : t->Children()) {
        if (child->gameObject()->activeInHierarchy()) LayoutTree(child);
    }
}

void Collect(Transform* t, bool isRoot, int sortingOrder, int& depth, std::vector<UISystem::DrawnGraphic>& out)
{
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (!isRoot) {
        // Leaves out the whole subtree of a nested canvas with its own sorting, so its graphics do
        // not take a place in this canvas's order.
        if (const Canvas* nested = go->GetComponent<Canvas>(); nested && nested->overrideSorting) return;
    }
    bool blocks = true;
    bool checked = false;
    for (const auto& c : go->Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g == nullptr || !g->isActiveAndEnabled()) continue;
        // The group lookup is done once per object, and only if it has an active graphic.
        if (!checked) {
            blocks = CanvasGroup::BlocksRaycastsFor(go);
            checked = true;
        }
        // Numbered before the children are visited, so a parent is drawn behind its children, and
        // earlier siblings behind later ones.
        out.push_back({g, sortingOrder, depth++, blocks});
    }
    for (Transform* child : t->Children()) Collect(child, false, sortingOrder, depth, out);
}

} // namespace

void UISystem::Install()
{
    // A second registration would process the events twice a frame.
    if (s_Installed) return;
    s_Installed = true;
    RenderSystem::Install();
    Runtime::onUiEvents.AddListener([] {
        UpdateLayout(Screen::width(), Screen::height());
        if (EventSystem* es = EventSystem::current()) es->Process();
    });
    RenderSystem::SetUiSource([](UiDrawList& list, int w, int h) { BuildDrawList(list, w, h); });
}

void UISystem::UpdateLayout(int w, int h)
{
    for (Canvas* c : Canvas::DrawOrder()) {
        // Nested canvases are reached by LayoutTree from their root.
        if (!c->isRootCanvas()) continue;
        c->UpdateRootRect(w, h);
        LayoutTree(c->transform());
    }
}

void UISystem::CollectGraphics(std::vector<DrawnGraphic>& out)
{
    out.clear();
    // One counter runs through all canvases, so depth is unique across the list.
    int depth = 0;
    for (Canvas* c : Canvas::DrawOrder()) Collect(c->transform(), true, c->sortingOrder, depth, out);
}

void UISystem::BuildDrawList(UiDrawList& list, int w, int h)
{
    UpdateLayout(w, h);
    std::vector<DrawnGraphic> graphics;
    CollectGraphics(graphics);
    for (const DrawnGraphic& d : graphics) {
        GameObject* go = d.graphic->gameObject();
        UiDrawContext ctx;
        ctx.localToScreen = d.graphic->transform()->localToWorldMatrix();
        ctx.alpha = CanvasGroup::AlphaFor(go);
        if (ctx.alpha <= 0.0f) continue;
        const Vector3 s = d.graphic->transform()->lossyScale();
        // The absolute value keeps mirrored elements at a positive scale.
        ctx.pixelScale = std::max(std::fabs(s.y), 1e-3f);
        // Marks where this graphic's vertices begin, so clipping leaves those of earlier graphics
        // alone.
        const std::size_t first = list.vertices.size();
        Runtime::Invoke(d.graphic, "UI draw", [&] { d.graphic->Populate(list, ctx); });
        Rect clip;
        if (list.vertices.size() > first && RectMask2D::ClipRectFor(go, clip)) RectMask2D::Clip(list, first, clip);
    }
}

} // namespace Engine
