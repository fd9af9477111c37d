/*
 * Builds a small demo scene entirely in code, one object after another, with no asset files named
 * here. The render settings and sky come first, then camera, sun and solid objects, and last the
 * canvas with its widgets. Most of the scene is fixed once built; what changes later runs through
 * two listeners, one rewriting the button's text and one writing the slider's value into the sun's
 * light. The slider also takes its starting value from that light, so the sun has to exist before
 * the slider is set up.
 */
#include "content/PlaceholderScene.h"
#include "content/UiParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <string>

namespace Content {

using namespace Engine;

namespace {

// Makes a new material on each call, so recolouring the result later affects just the objects it
// was handed to.
std::shared_ptr<Material> Lit(const Color& c)
{
    auto m = std::make_shared<Material>("Standard");
    m->SetColor(c);
    return m;
}

} // namespace

void BuildPlaceholderScene()
{
    UISystem::Install();

    auto sky = std::make_shared<Material>("Skybox");
    sky->name = "Sky";
    sky->SetColor("SkyColor", {0.22f, 0.45f, 0.85f, 1.0f});
    sky->SetColor("SkyHorizonColor", {0.72f, 0.80f, 0.90f, 1.0f});
    sky->SetColor("CloudColor", {1.0f, 1.0f, 1.0f, 1.0f});
    sky->SetFloat("CloudTransparency", 0.6f);
    sky->SetFloat("CloudThickness", 0.35f);
    RenderSettings::skybox = sky;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    RenderSettings::fogDensity = 0.025f;
    // Same colour as SkyHorizonColor above, so distant objects fade into the horizon instead of
    // standing out against it. Change the two together.
    RenderSettings::fogColor = {0.72f, 0.80f, 0.90f, 1.0f};
    RenderSettings::ambientLight = {0.36f, 0.38f, 0.42f, 1.0f};

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->farClipPlane = 300.0f;
    cam->transform()->SetPosition({0.0f, 2.2f, -8.0f});
    // Aims at the crate's centre, which is placed at the same point further down.
    cam->transform()->LookAt(Vector3(0.0f, 0.9f, 0.0f));

    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.96f, 0.88f, 1.0f};
    light->intensity = 1.1f;
    light->shadows = LightShadows::Soft;
    sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
    RenderSettings::sun = light;

    GameObject* ground = Primitives::CreatePrimitive(PrimitiveType::Plane, "Ground");
    ground->transform()->SetLocalScale({30.0f, 1.0f, 30.0f});
    ground->GetComponent<Renderer>()->SetSharedMaterial(Lit({0.33f, 0.47f, 0.24f, 1.0f}));

    GameObject* crate = Primitives::CreatePrimitive(PrimitiveType::Cube, "Crate");
    crate->transform()->SetPosition({0.0f, 0.9f, 0.0f});
    // Half of 1.8 is 0.9, the crate's y position, so a unit cube scaled this way rests on y = 0.
    // Change the scale and the height together.
    crate->transform()->SetLocalScale({1.8f, 1.8f, 1.8f});
    crate->transform()->SetEulerAngles({0.0f, 30.0f, 0.0f});
    crate->GetComponent<Renderer>()->SetSharedMaterial(Lit({0.92f, 0.45f, 0.12f, 1.0f}));

    // Posts fading into the fog.
    auto post = Lit({0.45f, 0.40f, 0.36f, 1.0f});
    for (int i = 0; i < 8; ++i) {
        GameObject* p = Primitives::CreatePrimitive(PrimitiveType::Cylinder, "Post");
        // Even posts go left and odd ones right, 9 units further away each time. Post 3, for
        // example, stands at x = 4.5 and z = 6 + 27 = 33, and the last one at z = 69.
        const float side = i % 2 ? 1.0f : -1.0f;
        p->transform()->SetPosition({side * 4.5f, 1.5f, 6.0f + static_cast<float>(i) * 9.0f});
        p->transform()->SetLocalScale({0.6f, 1.5f, 0.6f});
        // The posts share one material, so a change to it shows on the whole row.
        p->GetComponent<Renderer>()->SetSharedMaterial(post);
    }

    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280.0f, 720.0f};
    scaler->matchWidthOrHeight = 0.5f;
    Transform* root = canvasGo->transform();

    RectTransform* title = UiObject("Title", root, {0.5f, 1.0f}, {0.0f, -70.0f}, {700.0f, 90.0f});
    Text* titleText = Label(title, "Quorvale", 64, TextAnchor::MiddleCenter);
    titleText->fontStyle = FontStyle::Bold;

    RectTransform* button = UiObject("Button", root, {0.5f, 0.0f}, {0.0f, 150.0f}, {260.0f, 60.0f});
    button->gameObject()->AddComponent<Image>()->color = {0.12f, 0.13f, 0.16f, 0.9f};
    auto* buttonComp = button->gameObject()->AddComponent<Button>();
    RectTransform* buttonLabel = UiObject("Text", button, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Stretch(buttonLabel);
    Ref<Text> buttonText = Label(buttonLabel, "Click me", 26, TextAnchor::MiddleCenter);
    // The count lives on the heap because the listener outlives this function, and copies of the
    // listener then still share one number.
    auto clicks = std::make_shared<int>(0);
    buttonComp->onClick.AddListener([buttonText, clicks] {
        ++*clicks;
        // The label is reached through a Ref and tested on each click, since it may have been
        // destroyed before the button. The count is raised first, so the first click shows 1.
        if (Text* t = buttonText.Get()) t->text = "Clicked <b>" + std::to_string(*clicks) + "</b>";
    });

    RectTransform* slider = UiObject("Slider", root, {0.5f, 0.0f}, {0.0f, 80.0f}, {360.0f, 18.0f});
    slider->gameObject()->AddComponent<Image>()->color = {0.1f, 0.1f, 0.12f, 0.85f};
    RectTransform* fillArea = UiObject("Fill Area", slider, {0, 0}, {0, 0}, {0, 0});
    Stretch(fillArea);
    RectTransform* fill = UiObject("Fill", fillArea, {0, 0}, {0, 0}, {0, 0});
    fill->SetAnchors({0, 0}, {0.5f, 1});
    auto* fillImage = fill->gameObject()->AddComponent<Image>();
    fillImage->color = {0.95f, 0.62f, 0.18f, 1.0f};
    // Keeps the fill from catching pointer hits meant for the slider around it.
    fillImage->raycastTarget = false;
    RectTransform* handleArea = UiObject("Handle Slide Area", slider, {0, 0}, {0, 0}, {0, 0});
    Stretch(handleArea);
    RectTransform* handle = UiObject("Handle", handleArea, {0.5f, 0.5f}, {0, 0}, {22.0f, 34.0f});
    handle->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    // The anchors stretch the handle vertically, so 16 is added to the parent's height: 18 + 16 =
    // 34. The anchors meet horizontally, so 22 is the plain width.
    handle->SetSizeDelta({22.0f, 16.0f});
    handle->gameObject()->AddComponent<Image>()->color = Color::white();
    auto* sliderComp = slider->gameObject()->AddComponent<Slider>();
    sliderComp->fillRect = fill;
    sliderComp->handleRect = handle;
    sliderComp->targetGraphic = handle->gameObject()->GetComponent<Image>();
    sliderComp->SetMinValue(0.0f);
    sliderComp->SetMaxValue(2.0f);
    // Set after the range, so that 1.1 is placed within 0 to 2, which is 55 percent of the way
    // along.
    sliderComp->SetValueWithoutNotify(light->intensity);
    Ref<Light> sunRef = light;
    sliderComp->onValueChanged.AddListener([sunRef](float v) {
        if (Light* l = sunRef.Get()) l->intensity = v;
    });
}

} // namespace Content
