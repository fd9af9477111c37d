/*
 * Builds UI widgets from bare game objects, so screens can be put together in code. UiObject is
 * the base step: it makes a named rect under a parent, and CreateBar and CreateButton stack such
 * rects, add images and a control, and return the control. Stretch and Label work on a rect that
 * already exists. Nothing is kept between calls, so callers hold on to the pointers they need.
 */
#include "content/UiParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Content {

using namespace Engine;

RectTransform* UiObject(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size)
{
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetParent(parent, false);
    // One point for both anchors makes size the rect's whole size and position an offset from that
    // point in the parent.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

void Stretch(RectTransform* rt)
{
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
}

Text* Label(RectTransform* rt, const std::string& text, int size, TextAnchor alignment)
{
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = alignment;
    // Text lets the pointer through, so in CreateButton the background image behind the label
    // takes the click.
    t->raycastTarget = false;
    return t;
}

GameObject* CreateCanvas(const std::string& name, int sortingOrder)
{
    GameObject* canvasGo = GameObject::Create(name);
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280.0f, 720.0f};
    // Width and height weigh equally in the scale; at 1920 x 1080 both ratios are 1.5.
    scaler->matchWidthOrHeight = 0.5f;
    return canvasGo;
}

Slider* CreateBar(Transform* parent, Vector2 anchor, Vector2 position, Vector2 size, const Color& fillColor)
{
    RectTransform* slider = UiObject("ProgressBar", parent, anchor, position, size);
    slider->gameObject()->AddComponent<Image>()->color = {0.1f, 0.1f, 0.12f, 0.85f};
    RectTransform* fillArea = UiObject("Fill Area", slider, {0, 0}, {0, 0}, {0, 0});
    Stretch(fillArea);
    RectTransform* fill = UiObject("Fill", fillArea, {0, 0}, {0, 0}, {0, 0});
    // A strip of no width at the left edge, full height, which matches the starting value 0.
    fill->SetAnchors({0, 0}, {0, 1});
    auto* fillImage = fill->gameObject()->AddComponent<Image>();
    fillImage->color = fillColor;
    fillImage->raycastTarget = false;
    auto* bar = slider->gameObject()->AddComponent<Slider>();
    bar->fillRect = fill;
    bar->SetInteractable(false);
    // The range is set before the value, which then reads as a fraction: 0.25 is a quarter full.
    bar->SetMinValue(0.0f);
    bar->SetMaxValue(1.0f);
    bar->SetValueWithoutNotify(0.0f);
    return bar;
}

Button* CreateButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                     const std::string& label)
{
    RectTransform* rt = UiObject(name, parent, anchor, position, size);
    rt->gameObject()->AddComponent<Image>()->color = {0.12f, 0.13f, 0.16f, 0.92f};
    auto* button = rt->gameObject()->AddComponent<Button>();
    RectTransform* text = UiObject("Text", rt, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(text);
    Label(text, label, 28, TextAnchor::MiddleCenter);
    return button;
}

} // namespace Content
