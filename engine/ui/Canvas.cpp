/*
 * Fits root canvases to the screen, orders canvases for drawing and works out scale factors and
 * inherited group settings. Awake enters a canvas in a registry of raw pointers that DrawOrder
 * reads, so OnDestroy or the destructor must take it out. UpdateRootRect stores the scale from an
 * enabled CanvasScaler before it sizes the rectangle. The CanvasGroup queries walk from an object
 * up through its parents until a group ends the search.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
std::vector<Canvas*>& Registry()
{
    static std::vector<Canvas*> all;
    return all;
}
std::uint64_t g_NextCanvas = 0;
} // namespace

// The registration flag and creation number are not taken over from the other canvas.
Canvas::Canvas(const Canvas& other)
    : Behaviour(other), renderMode(other.renderMode), sortingOrder(other.sortingOrder),
      overrideSorting(other.overrideSorting), m_ScaleFactor(other.m_ScaleFactor)
{
}

Canvas::~Canvas()
{
    if (m_Registered) std::erase(Registry(), this);
}

void Canvas::Awake()
{
    if (!m_Registered) {
        Registry().push_back(this);
        m_Registered = true;
        m_Created = ++g_NextCanvas;
    }
    // A canvas is laid out as a rectangle.
    if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
    UpdateRootRect(Screen::width(), Screen::height());
}

void Canvas::OnDestroy()
{
    if (m_Registered) {
        std::erase(Registry(), this);
        m_Registered = false;
    }
}

// UpdateRootRect divides by this value, so it must stay above zero.
void Canvas::SetScaleFactor(float value) { m_ScaleFactor = std::max(value, 0.0001f); }

bool Canvas::isRootCanvas() const
{
    const Transform* p = transform()->parent();
    return p == nullptr || p->gameObject()->GetComponentInParent<Canvas>(true) == nullptr;
}

Canvas* Canvas::rootCanvas()
{
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        // No early exit: the last canvas found on the way up is the outermost.
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    }
    return root;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

std::vector<Canvas*> Canvas::DrawOrder()
{
    std::vector<Canvas*> result;
    for (Canvas* c : Registry()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->isRootCanvas() || c->overrideSorting) result.push_back(c);
    }
    std::stable_sort(result.begin(), result.end(), [](const Canvas* a, const Canvas* b) {
        // Lower orders come first and ties go to the older canvas: orders 1, 0, 0 created as 1, 2,
        // 3 give 2, 3, 1.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->m_Created < b->m_Created;
    });
    return result;
}

void Canvas::UpdateRootRect(int screenWidth, int screenHeight)
{
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        SetScaleFactor(scaler->ComputeScaleFactor(w, h, 96.0f));
    }
    const float s = m_ScaleFactor;
    // With both anchors at one point, sizeDelta is the whole size. Setters run only when a value
    // differs.
    if (rt->anchorMin() != Vector2::zero() || rt->anchorMax() != Vector2::zero()) {
        rt->SetAnchors(Vector2::zero(), Vector2::zero());
    }
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    // A 1920x1080 screen at scale 1.5 gives 1280x720 canvas units, which the local scale brings
    // back to full size.
    const Vector2 size{w / s, h / s};
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
    // An overlay canvas covers the screen wherever it sits in the hierarchy.
    const Vector3 centre{w * 0.5f, h * 0.5f, 0.0f};
    if (rt->position() != centre) rt->SetPosition(centre);
    if (rt->localScale() != Vector3(s, s, s)) rt->SetLocalScale({s, s, s});
    if (rt->localRotation() != Quaternion::identity()) rt->SetLocalRotation(Quaternion::identity());
}

float CanvasScaler::ComputeScaleFactor(float w, float h, float dpi) const
{
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize: return scaleFactor;
    case ScaleMode::ConstantPhysicalSize: return scaleFactor * dpi / 96.0f;
    case ScaleMode::ScaleWithScreenSize: break;
    }
    const float rw = std::max(referenceResolution.x, 1.0f), rh = std::max(referenceResolution.y, 1.0f);
    if (w <= 0.0f || h <= 0.0f) return 1.0f;
    switch (screenMatchMode) {
    // For 1920x1080 against 800x600 the ratios are 2.4 and 1.8: Expand takes 1.8, Shrink 2.4.
    case ScreenMatchMode::Expand: return std::min(w / rw, h / rh);
    case ScreenMatchMode::Shrink: return std::max(w / rw, h / rh);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending logarithms treats doubling and halving as equal steps: ratios 2 and 0.5 at match
    // 0.5 give 1, where a plain average gives 1.25.
    const float lw = std::log2(w / rw), lh = std::log2(h / rh);
    return std::exp2(Mathf::Lerp(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
}

namespace {
// Asked for every drawn graphic and each of its parents every frame: reads the component list in
// place rather than copying out the groups.
template <class Fn>
void EachGroup(const GameObject* g, Fn&& fn)
{
    for (const auto& c : g->Components()) {
        if (const auto* cg = dynamic_cast<const CanvasGroup*>(c.get())) fn(*cg);
    }
}
} // namespace

float CanvasGroup::AlphaFor(const GameObject* go)
{
    float a = 1.0f;
    for (const GameObject* g = go; g; g = g->Parent()) {
        bool stop = false;
        EachGroup(g, [&](const CanvasGroup& cg) {
            // EachGroup cannot be left early, so this test skips later groups on the same object.
            if (stop) return;
            a *= cg.alpha;
            // The group's own alpha still counts: 0.5 under a parent's 0.5 gives 0.25, or 0.5 when
            // the lower group ignores its parents.
            stop = cg.ignoreParentGroups;
        });
        if (stop) return a;
    }
    return a;
}

bool CanvasGroup::InteractableFor(const GameObject* go)
{
    for (const GameObject* g = go; g; g = g->Parent()) {
        int answer = -1;
        EachGroup(g, [&](const CanvasGroup& cg) {
            if (answer >= 0) return;
            // Tested before ignoreParentGroups, so a group that ignores its parents can still say
            // no itself.
            if (!cg.interactable) answer = 0;
            else if (cg.ignoreParentGroups) answer = 1;
        });
        if (answer >= 0) return answer == 1;
    }
    return true;
}

// Same walk as InteractableFor, on blocksRaycasts; without a deciding group the answer is true.
bool CanvasGroup::BlocksRaycastsFor(const GameObject* go)
{
    for (const GameObject* g = go; g; g = g->Parent()) {
        int answer = -1;
        EachGroup(g, [&](const CanvasGroup& cg) {
            if (answer >= 0) return;
            if (!cg.blocksRaycasts) answer = 0;
            else if (cg.ignoreParentGroups) answer = 1;
        });
        if (answer >= 0) return answer == 1;
    }
    return true;
}

} // namespace Engine
